// The main form without a mouse and for a screen reader: each action's
// key, a Tab order that follows the screen, mnemonics with buddies,
// accessible names and descriptions; its colours on a dark palette; and a
// long print run that repaints and that Escape cancels.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <set>

#include "tests/window/support/form_rig.h"
#include "window/form/ProChLst.h"
#include "window/form/file_open_action.h"
#include "window/form/form_colours.h"
#include "window/preview/preview_window.h"
#include "window/printer/RTavPrintDef.h"
#include "window/status/simple_label.h"

namespace vorn {
namespace {

using testing::FormRig;

QString AccessibleText(QWidget* widget, QAccessible::Text which) {
  QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
  return face == nullptr ? QString() : face->text(which);
}

TEST(MainFormKeys, EveryActionHasItsUsualKey) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  const struct {
    QAction* action;
    QKeySequence key;
  } cases[] = {
      {form.actOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
      {form.actPrint, QKeySequence(Qt::CTRL | Qt::Key_P)},
      {form.actPreview, QKeySequence(Qt::Key_F5)},
      {form.actDelEntry, QKeySequence(Qt::Key_Delete)},
      {form.actExit, QKeySequence(Qt::CTRL | Qt::Key_Q)},
      {form.actAbout, QKeySequence(Qt::Key_F1)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.action->objectName().toStdString());
    EXPECT_EQ(c.action->shortcut(), c.key);
  }
  // The Delete key removes the selected entry.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  rig.Add({"/d/a.txt", "/d/b.txt"});
  form.listFiles->setCurrentRow(0);
  form.listFiles->setFocus();
  QTest::keyClick(form.listFiles, Qt::Key_Delete);
  ASSERT_EQ(form.listFiles->count(), 1);
  EXPECT_EQ(form.listFiles->item(0)->text(), "/d/b.txt");
}

// Tab from the first toolbar button visits every control once, in the
// order of the screen.
TEST(MainFormKeys, TabFollowsTheScreen) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  std::vector<QWidget*> expected;
  for (QAction* action : form.ActionToolBar1->actions())
    expected.push_back(form.ActionToolBar1->widgetForAction(action));
  // Of each group of radio buttons Tab reaches one; arrows move within it.
  for (QWidget* w : std::initializer_list<QWidget*>{
           form.listFiles, form.PrinterDefinition, form.ckCourier, form.ckCompressed,
           form.ckLandscape, form.ckPrintBars, form.spinBarHeight, form.ck6lpi, form.ckibm,
           form.cbSendAs, form.cbTextEncoding})
    expected.push_back(w);
  expected.front()->setFocus(Qt::TabFocusReason);
  std::vector<QWidget*> seen{QApplication::focusWidget()};
  for (std::size_t i = 1; i < expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* now = QApplication::focusWidget();
    // The spin box's editor has the focus for the spin box.
    if (now != nullptr && now->parentWidget() == form.spinBarHeight) now = form.spinBarHeight;
    seen.push_back(now);
  }
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i], expected[i]) << (seen[i] ? seen[i]->metaObject()->className() : "none")
                                    << " " << (seen[i] ? seen[i]->objectName().toStdString() : "")
                                    << " want " << expected[i]->objectName().toStdString();
  }
}

TEST(MainFormKeys, LabelsHaveMnemonicsThatFocusTheirControls) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  const struct {
    QLabel* label;
    QWidget* buddy;
    Qt::Key key;
  } cases[] = {
      {form.lblSendAs, form.cbSendAs, Qt::Key_N},
      {form.lblTextEncoding, form.cbTextEncoding, Qt::Key_E},
      {form.RxLabel1, form.spinBarHeight, Qt::Key_H},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label->text().toStdString());
    EXPECT_EQ(c.label->buddy(), c.buddy);
    form.listFiles->setFocus();
    QTest::keyClick(&form, c.key, Qt::AltModifier);
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == c.buddy || (focus != nullptr && focus->parentWidget() == c.buddy));
  }
}

// Names say what a control is, never its value; hints become descriptions.
TEST(MainFormReader, EveryControlHasANameAndItsHintAsDescription) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  const struct {
    QWidget* widget;
    const char* name;
    const char* description;
  } cases[] = {
      {form.PrinterDefinition, "Printer", "Select printer for output"},
      {form.cbSendAs, "Send as",
       "Send as PCL or as PDF; Automatic: PDF to driverless printers, PCL to the others"},
      {form.cbTextEncoding, "Text encoding",
       "Select how files are read: in the system's character set, as bytes, UTF-8, Latin-1, or "
       "UTF-8 where a file is all UTF-8"},
      {form.spinBarHeight, "Bar height in lines", "Select height of bar overlay"},
      {form.listFiles, "Files to print", "List of files to print"},
      {form.ckLandscape, "Landscape", "Print lin landscape format"},
      {form.ckCourier, "Courier", "Select Courier or LinePrinter"},
      {form.ActionToolBar1->widgetForAction(form.actPrint), "Print",
       "Print selected files in the list"},
      {form.ActionToolBar1->widgetForAction(form.actExit), "Exit", "Quits the application"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Qt names a drop-down by its value on Linux and gives its label as a
    // relation; the name set stands in the widget for the bridge.
    if (qobject_cast<QComboBox*>(c.widget) != nullptr)
      EXPECT_EQ(c.widget->accessibleName(), c.name);
    else
      EXPECT_EQ(AccessibleText(c.widget, QAccessible::Name), c.name);
    EXPECT_EQ(AccessibleText(c.widget, QAccessible::Description), c.description);
  }
  // The two labelled drop-downs are linked to their labels.
  for (QComboBox* box : {form.cbSendAs, form.cbTextEncoding}) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    const auto labels = face->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first().first->object(),
              box == form.cbSendAs ? static_cast<QObject*>(form.lblSendAs) : form.lblTextEncoding);
  }
  form.cbTextEncoding->setCurrentIndex(3);
  EXPECT_EQ(AccessibleText(form.cbTextEncoding, QAccessible::Value), "Latin-1");
  // Every focusable control has a name.
  for (QWidget* widget : form.findChildren<QWidget*>())
    if (widget->isVisibleTo(&form) && widget->focusPolicy() != Qt::NoFocus &&
        widget->focusProxy() == nullptr && !qobject_cast<QScrollArea*>(widget) &&
        widget->parentWidget() != form.spinBarHeight) {
      EXPECT_FALSE(AccessibleText(widget, QAccessible::Name).isEmpty())
          << widget->objectName().toStdString();
    }
}

QPalette DarkPalette() {
  QPalette dark;
  dark.setColor(QPalette::Window, QColor(42, 42, 46));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  dark.setColor(QPalette::Base, QColor(30, 30, 32));
  dark.setColor(QPalette::Text, QColor(230, 230, 230));
  dark.setColor(QPalette::Button, QColor(52, 52, 56));
  dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
  return dark;
}

// Light: the given colours. Dark: lighter forms of the same hues that reach
// WCAG AA's 4.5:1 against the window; the show-only boxes look dim.
TEST(MainFormColours, DarkPalettesGetReadableFormsOfTheGivenHues) {
  const QPalette light = QApplication::palette();
  FormRig rig;
  TfrmMain& form = rig.Open();
  EXPECT_EQ(form.RxLabel2->palette().color(QPalette::WindowText), kMaroon);
  EXPECT_EQ(form.RxLabel3->palette().color(QPalette::WindowText), kPurple);
  EXPECT_EQ(form.ckLandscape->palette().color(QPalette::Text), kPurple);

  QApplication::setPalette(DarkPalette());
  const struct {
    QWidget* widget;
    QPalette::ColorRole role;
    QColor given;
  } cases[] = {
      {form.RxLabel2, QPalette::WindowText, kMaroon},
      {form.RxLabel3, QPalette::WindowText, kPurple},
      {form.statMainInfoMessage, QPalette::WindowText, kPurple},
      {form.ckLandscape, QPalette::Text, kPurple},
      {form.ckCourier, QPalette::Text, kPurple},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.widget->objectName().toStdString());
    const QPalette p = c.widget->palette();
    const QColor shown = p.color(c.role);
    EXPECT_GE(ContrastRatio(shown, p.color(QPalette::Window)), 4.5);
    EXPECT_GE(ContrastRatio(shown, p.color(QPalette::Base)), 4.5);
    EXPECT_NEAR(shown.hslHue(), c.given.hslHue(), 2);
  }
  const QPalette showOnly = form.ckHeaders->palette();
  const double dim =
      ContrastRatio(showOnly.color(QPalette::WindowText), showOnly.color(QPalette::Window));
  EXPECT_LT(dim, ContrastRatio(form.ckLandscape->palette().color(QPalette::WindowText),
                               showOnly.color(QPalette::Window)));
  QApplication::setPalette(light);
  EXPECT_EQ(form.RxLabel2->palette().color(QPalette::WindowText), kMaroon);
  EXPECT_EQ(form.ckLandscape->palette().color(QPalette::Text), kPurple);
}

// The weakest contrast of an icon's opaque pixels against the window.
double WeakestContrast(const QIcon& icon, const QColor& window) {
  const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
  double weakest = 21;
  int opaque = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (pixel.alpha() < 128) continue;
      ++opaque;
      weakest = std::min(weakest, ContrastRatio(QColor(pixel.rgb()), window));
    }
  return opaque == 0 ? 0 : weakest;
}

// Every toolbar icon of the form and the preview, on a light palette and a
// dark one, and back: each has a picture, and every opaque pixel of it
// stands out from the window at least 3:1.
TEST(MainFormColours, EveryToolbarIconStandsOutOnLightAndDarkPalettes) {
  const QPalette light = QApplication::palette();
  FormRig rig;
  TfrmMain& form = rig.Open();
  rig.Add({"/src/a.txt"});
  rig.files.files["/src/a.txt"].bytes = "a\r\n";
  form.actPreview->trigger();
  ASSERT_NE(form.frmPreview, nullptr);
  QList<QAction*> actions = {form.frmPreview->actFirstPage, form.frmPreview->actPreviousPage,
                             form.frmPreview->actNextPage, form.frmPreview->actLastPage};
  for (QAction* action : form.ActionToolBar1->actions())
    if (!action->isSeparator()) actions.append(action);
  for (const QPalette& palette : {DarkPalette(), light}) {
    QApplication::setPalette(palette);
    QCoreApplication::processEvents();
    const QColor window = palette.color(QPalette::Window);
    for (QToolBar* bar : {form.ActionToolBar1, form.frmPreview->findChild<QToolBar*>()})
      for (QAction* action : bar->actions()) {
        if (action->isSeparator() || action->icon().isNull()) continue;
        SCOPED_TRACE(action->objectName().toStdString() + " on " + window.name().toStdString());
        EXPECT_GE(WeakestContrast(action->icon(), window), 3.0)
            << form.palette().color(QPalette::ButtonText).name().toStdString() << " "
            << action->icon().pixmap(16, 16).toImage().pixelColor(8, 8).name().toStdString();
      }
    for (QAction* action : actions) {
      SCOPED_TRACE(action->objectName().toStdString());
      EXPECT_FALSE(action->icon().isNull());
      EXPECT_GE(WeakestContrast(action->icon(), window), 3.0);
    }
  }
  QApplication::setPalette(light);
}

// The narrowest window scrolls its panel: every control can be reached.
TEST(MainFormScreens, TheSmallestWindowHidesNoControl) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  form.resize(form.minimumSizeHint());
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QApplication::processEvents();
  const QRect room = form.screen()->availableGeometry();
  EXPECT_TRUE(room.contains(form.frameGeometry())) << form.frameGeometry().x();
  for (QWidget* control :
       std::initializer_list<QWidget*>{form.ckLandscape, form.ckPrintBars, form.spinBarHeight,
                                       form.cbSendAs, form.cbTextEncoding}) {
    SCOPED_TRACE(control->objectName().toStdString());
    form.panelScroll->ensureWidgetVisible(control, 0, 0);
    const QRect inView(control->mapTo(form.panelScroll->viewport(), QPoint(0, 0)), control->size());
    EXPECT_TRUE(form.panelScroll->viewport()->rect().contains(inView));
  }
}

std::string LongText(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "line " + std::to_string(i) + " of a long listing\r\n";
  return text;
}

// Three long files: the status shows which and how far while the window
// repaints; Escape stops the second, which is abandoned, and the third is
// never started.
TEST(MainFormPrintRun, ALongRunRepaintsAndEscapeCancelsIt) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  for (const char* name : {"/d/big1.txt", "/d/big2.txt", "/d/big3.txt"}) {
    rig.files.files[name].bytes = LongText(200000);
  }
  rig.files.chunkSize = 64 * 1024;
  rig.Add({"/d/big1.txt", "/d/big2.txt", "/d/big3.txt"});
  std::set<QString> progressSeen;
  bool cancelShown = false;
  bool escapeSent = false;
  QTimer watch;
  watch.setInterval(20);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    const QString text = form.statMainHint->text();
    if (!text.isEmpty()) progressSeen.insert(text);
    cancelShown = cancelShown || form.cancelButton->isVisible();
    if (!escapeSent && text.startsWith("2 of 3")) {
      escapeSent = true;
      QApplication::postEvent(form.listFiles,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
      // Input other than the cancel is dropped meanwhile.
      QApplication::postEvent(form.listFiles,
                              new QKeyEvent(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier));
    }
  });
  watch.start();
  form.listFiles->setFocus();
  form.actPrint->trigger();
  watch.stop();
  EXPECT_TRUE(escapeSent);
  EXPECT_TRUE(cancelShown);
  EXPECT_GE(progressSeen.size(), 3u);
  EXPECT_TRUE(progressSeen.count("1 of 3, page 1") == 0 || progressSeen.size() > 1);
  EXPECT_EQ(rig.spooler.completedDocuments, 1);
  EXPECT_EQ(rig.spooler.abandoned, 1);
  EXPECT_EQ(std::count_if(rig.spooler.calls.begin(), rig.spooler.calls.end(),
                          [](const std::string& c) { return c.starts_with("StartDoc"); }),
            2);
  ASSERT_EQ(rig.answerer.boxes.size(), 1u);
  EXPECT_EQ(rig.answerer.boxes[0].text,
            "Printing cancelled: big2.txt (2 of 3) was not printed, nor the file after it.");
  EXPECT_EQ(form.listFiles->count(), 3);  // the Delete key was dropped
  EXPECT_FALSE(form.Printing());
  EXPECT_FALSE(form.cancelButton->isVisible());
  EXPECT_TRUE(form.statMainInfoMessage2->text().isEmpty());
}

// A close asked for during the run waits for its end, then asks.
TEST(MainFormPrintRun, ACloseDuringTheRunIsHeldAndThenAsked) {
  for (const bool quit : {false, true}) {
    SCOPED_TRACE(quit);
    FormRig rig;
    TfrmMain& form = rig.Open();
    rig.files.files["/d/big.txt"].bytes = LongText(100000);
    rig.files.chunkSize = 64 * 1024;
    rig.Add({"/d/big.txt"});
    bool stillOpenDuringRun = false;
    QTimer::singleShot(0, &form, [&] {
      form.close();
      stillOpenDuringRun = form.isVisible();
    });
    rig.answerer.Then([quit](QWidget* dialog) {
      auto* box = qobject_cast<QMessageBox*>(dialog);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), "Printing has ended. Quit now?");
      box->button(quit ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    form.actPrint->trigger();
    EXPECT_TRUE(stillOpenDuringRun);
    EXPECT_EQ(rig.spooler.completedDocuments, 1);
    EXPECT_EQ(form.isVisible(), !quit);
  }
}

}  // namespace
}  // namespace vorn
