// The main window, the About box and the preview window rendered offscreen
// to PNGs in the build tree, for a reviewer to look at, and checked for what
// a user would see in them: the texts of the labels, whole and inside the
// window, in their colours; the entries of the list and the selected one;
// the toolbar's buttons; with long texts, a window as wide as before, its
// labels shortened; and the preview's page with its counter.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <functional>

#include "tests/window/support/form_rig.h"
#include "tests/window/support/preview_rig.h"
#include "tests/window/support/qt_printers.h"
#include "window/form/ProChLst.h"
#include "window/preview/page_view.h"
#include "window/status/information_label.h"
#include "window/status/simple_label.h"
#include "window/status/system_information.h"

namespace vorn {
namespace {

// Where widget lies in window's image.
QRect AreaIn(const QWidget& window, const QWidget& widget) {
  return {widget.mapTo(&window, QPoint(0, 0)), widget.size()};
}

// How many pixels of area in image match.
int Pixels(const QImage& image, const QRect& area, const std::function<bool(QColor)>& match) {
  int count = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      count += match(image.pixelColor(x, y)) ? 1 : 0;
  return count;
}

bool Reddish(QColor c) { return c.red() > 170 && c.green() < 110 && c.blue() < 110; }
bool Purplish(QColor c) { return c.red() > c.green() + 40 && c.blue() > c.green() + 40; }
bool Dark(QColor c) { return qGray(c.rgb()) < 110; }

// A label a user can read whole: shown, inside its window, its text not
// shortened, and drawn: pixels well apart from its background.
void ExpectReadable(const QImage& image, const QWidget& window, const TShorteningLabel& label,
                    const QString& text) {
  SCOPED_TRACE(label.objectName().toStdString());
  EXPECT_EQ(label.text(), text);
  EXPECT_TRUE(label.isVisible());
  EXPECT_TRUE(window.rect().contains(AreaIn(window, label)));
  EXPECT_EQ(label.ShownText(), text);
  const int background = qGray(label.palette().color(label.backgroundRole()).rgb());
  EXPECT_GT(Pixels(image, AreaIn(window, label),
                   [background](QColor c) { return std::abs(qGray(c.rgb()) - background) > 60; }),
            20);
}

TEST(Screenshot, MainWindow) {
  testing::FormRig rig;
  TfrmMain& form = rig.Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  rig.Add({"/home/user/src/listing.pas", "/home/user/etc/printers.conf",
           "/home/user/notes/readme.txt"});
  form.listFiles->item(1)->setCheckState(Qt::Unchecked);
  form.listFiles->setCurrentRow(2);
  form.statMainInfoMessage2->SetCaption("Printing readme.txt");
  QTest::qWait(20);
  const QImage image = form.grab().toImage();
  ASSERT_TRUE(image.save(testing::TestBinaryFile("GUIVornList.png")));
  ASSERT_EQ(image.size(), QSize(592, 413) * image.devicePixelRatio());
  ASSERT_EQ(image.devicePixelRatio(), 1.0);

  ExpectReadable(image, form, *form.statMainInfoMessage, "  Printing on Office Laser printer #1");
  ExpectReadable(image, form, *form.statMainInfoMessage2, "Printing readme.txt");
  ExpectReadable(image, form, *form.statMainVariable, "Username\t" + UserName());
  ExpectReadable(image, form, *form.statMainDateTime, " Tuesday December 15, 2026 5:04 pm ");
  EXPECT_GT(Pixels(image, AreaIn(form, *form.statMainInfoMessage), Purplish), 20);
  EXPECT_GT(Pixels(image, AreaIn(form, *form.statMainInfoMessage2), Reddish), 20);

  // The list: three entries, the second unticked, the third selected and
  // drawn highlighted (the style's shade of the palette's blue).
  ASSERT_EQ(form.listFiles->count(), 3);
  EXPECT_EQ(form.listFiles->item(0)->text(), "/home/user/src/listing.pas");
  EXPECT_EQ(form.listFiles->item(1)->checkState(), Qt::Unchecked);
  EXPECT_EQ(form.listFiles->selectedItems(), QList<QListWidgetItem*>{form.listFiles->item(2)});
  const auto isHighlight = [](QColor c) { return c.blue() > 150 && c.blue() > c.red() + 60; };
  ASSERT_TRUE(isHighlight(form.listFiles->palette().color(QPalette::Highlight)));
  const QPoint viewport = form.listFiles->viewport()->mapTo(&form, QPoint(0, 0));
  for (int row = 0; row < 3; ++row) {
    const QRect entry =
        form.listFiles->visualItemRect(form.listFiles->item(row)).translated(viewport);
    EXPECT_TRUE(form.rect().contains(entry)) << row;
    EXPECT_GT(Pixels(image, entry, Dark) +
                  Pixels(image, entry, [](QColor c) { return qGray(c.rgb()) > 200; }),
              0);
    EXPECT_EQ(Pixels(image, entry, isHighlight) > entry.width() * entry.height() / 3, row == 2)
        << row;
  }

  // Seven toolbar buttons (Preview among them), each drawn inside the window.
  ASSERT_EQ(form.ActionToolBar1->actions().size(), 7);
  for (QAction* action : form.ActionToolBar1->actions()) {
    QWidget* button = form.ActionToolBar1->widgetForAction(action);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible()) << action->text().toStdString();
    EXPECT_TRUE(form.rect().contains(AreaIn(form, *button))) << action->text().toStdString();
  }
}

// Restores the current directory a test changes.
class KeepCurrentDirectory {
 public:
  ~KeepCurrentDirectory() { QDir::setCurrent(FSaved); }

 private:
  QString FSaved = QDir::currentPath();
};

// A deep current directory shown, and a long name being printed: the window
// keeps its size, and each label shows the start of its text, "…", and
// what its kind of shortening keeps.
TEST(Screenshot, LongTexts) {
  KeepCurrentDirectory keep;
  QTemporaryDir top;
  QString deep = top.path();
  for (int level = 0; deep.size() < 400; ++level) deep += QString("/folder_number_%1").arg(level);
  ASSERT_TRUE(QDir().mkpath(deep));
  ASSERT_TRUE(QDir::setCurrent(deep));
  testing::FormRig rig;
  TfrmMain& form = rig.Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.statMainVariableClick(form.statMainVariable);
  form.statMainVariableClick(form.statMainVariable);
  const QString printing =
      "Printing quarterly_figures_for_the_northern_region_with_all_the_branches.txt";
  form.statMainInfoMessage2->SetCaption(printing);
  QTest::qWait(20);
  const QImage image = form.grab().toImage();
  ASSERT_TRUE(image.save(testing::TestBinaryFile("GUIVornList-long-texts.png")));
  EXPECT_EQ(form.size(), QSize(592, 413));

  const QString variable = form.statMainVariable->ShownText();
  EXPECT_TRUE(variable.startsWith("Current directory\t/")) << variable.toStdString();
  EXPECT_TRUE(variable.endsWith(QStringLiteral("\u2026"))) << variable.toStdString();
  const QString name = form.statMainInfoMessage2->ShownText();
  EXPECT_TRUE(name.startsWith("Printing quarterly")) << name.toStdString();
  EXPECT_TRUE(name.endsWith("branches.txt")) << name.toStdString();
  for (const TShorteningLabel* label : std::initializer_list<const TShorteningLabel*>{
           form.statMainVariable, form.statMainInfoMessage2, form.statMainDateTime,
           form.statMainInfoMessage}) {
    SCOPED_TRACE(label->objectName().toStdString());
    EXPECT_TRUE(form.rect().contains(AreaIn(form, *label)));
    EXPECT_GT(Pixels(image, AreaIn(form, *label),
                     [](QColor c) { return Dark(c) || Reddish(c) || Purplish(c); }),
              20);
  }
  ExpectReadable(image, form, *form.statMainDateTime, " Tuesday December 15, 2026 5:04 pm ");
}

// The About box: its title whole, and every text on it readable inside it;
// More Help over it with the help text.
TEST(Screenshot, AboutBox) {
  testing::FormRig rig;
  TfrmMain& form = rig.Open();
  QImage image, help;
  QString title, helpText;
  QSize size, helpSize;
  std::vector<std::pair<QString, QRect>> labels;
  std::vector<std::pair<QString, QRect>> buttons;
  int appNamePixels = 0;
  rig.answerer.Then([&](QWidget* dialog) {
    image = dialog->grab().toImage();
    title = dialog->windowTitle();
    size = dialog->size();
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
      labels.push_back({label->text(), AreaIn(*dialog, *label)});
      EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
      if (label->text() == "VornList GUI")
        appNamePixels = Pixels(image, AreaIn(*dialog, *label), Dark);
    }
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      buttons.push_back({button->text(), button->isVisible() ? AreaIn(*dialog, *button) : QRect()});
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->text() == "More Help") button->click();
    static_cast<QDialog*>(dialog)->accept();
  });
  rig.answerer.Then([&](QWidget* box) {
    help = box->grab().toImage();
    helpText = static_cast<QMessageBox*>(box)->text();
    helpSize = box->size();
    static_cast<QDialog*>(box)->accept();
  });
  form.actAbout->trigger();
  ASSERT_FALSE(image.isNull());
  ASSERT_FALSE(help.isNull());
  ASSERT_TRUE(image.save(testing::TestBinaryFile("GUIVornList-about.png")));
  ASSERT_TRUE(help.save(testing::TestBinaryFile("GUIVornList-morehelp.png")));

  const QFontMetrics titleFont(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  EXPECT_EQ(title, form.BuildText);
  EXPECT_GE(size.width(), titleFont.horizontalAdvance(title) + 120);
  const std::vector<QString> shown = {"VornList GUI",
                                      "Version 1.2.3.4",
                                      "Copyright (C) 2026 Ostrel Foundry",
                                      "Prints text files as numbered PCL listings on greenbar",
                                      "vornlist@ostrel.example",
                                      "https://ostrel.example/vornlist"};
  for (const QString& text : shown) {
    SCOPED_TRACE(text.toStdString());
    const auto found = std::find_if(labels.begin(), labels.end(), [&text](const auto& label) {
      return label.first.contains(text);
    });
    ASSERT_NE(found, labels.end());
    EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(found->second));
  }
  EXPECT_GT(appNamePixels, 100);  // in large type
  for (const char* caption : {"OK", "More Help"}) {
    const auto found = std::find_if(buttons.begin(), buttons.end(), [caption](const auto& button) {
      return button.first == caption;
    });
    ASSERT_NE(found, buttons.end()) << caption;
    EXPECT_TRUE(!found->second.isEmpty() && QRect(QPoint(0, 0), size).contains(found->second))
        << caption;
  }
  EXPECT_EQ(helpText, TfrmMain::MoreHelpText());
  EXPECT_GE(helpSize.width(), titleFont.horizontalAdvance("VornList GUI") + 120);
  EXPECT_GT(Pixels(help, help.rect(), Dark), 500);  // fourteen lines of text
}

// A C source of some length, with long lines that wrap.
std::string SourceText() {
  std::string text = "/* queue.c - a ring buffer of print jobs */\n#include <stdlib.h>\n\n";
  for (int i = 1; text.size() < 9000; ++i) {
    text += "static int slot_" + std::to_string(i) + "(struct ring *r, size_t n)\n{\n";
    text += "\tif (n >= r->size)\n\t\treturn -1;\n";
    text +=
        "\tr->jobs[(r->head + n) % r->size].state = JOB_PENDING;  "
        "/* marked before the spooler sees it, so a job is never sent twice by a retry */\n";
    text += "\treturn 0;\n}\n\n";
  }
  return text;
}

// Page 2 of a listing, as wide as the window: what a user sees.
TEST(Screenshot, PreviewWindow) {
  testing::FormRig rig;
  TfrmMain& form = rig.Open();
  rig.files.files["/home/user/src/queue.c"].bytes = SourceText();
  rig.Add({"/home/user/src/queue.c"});
  form.actPreview->trigger();
  ASSERT_NE(form.frmPreview, nullptr);
  PreviewWindow& preview = *form.frmPreview;
  preview.resize(860, 760);
  preview.actFitWidth->trigger();
  ASSERT_TRUE(testing::WaitUntilDrawn(preview));
  preview.actNextPage->trigger();
  ASSERT_TRUE(testing::WaitUntilDrawn(preview));
  const QImage image = preview.grab().toImage();
  ASSERT_TRUE(image.save(testing::TestBinaryFile("GUIVornList-preview.png")));

  EXPECT_EQ(preview.windowTitle(), "Preview - queue.c");
  EXPECT_EQ(preview.pageCounter->text(), QString("Page 2 of %1").arg(preview.PageCount()));
  EXPECT_GE(preview.PageCount(), 3u);
  EXPECT_EQ(preview.statusText->text(), QString("%1 pages").arg(preview.PageCount()));
  QStringList buttons;
  for (QAction* action : preview.findChild<QToolBar*>()->actions())
    if (auto* button =
            qobject_cast<QToolButton*>(preview.findChild<QToolBar*>()->widgetForAction(action));
        button != nullptr && button->isVisible() &&
        button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
      buttons.append(action->text());
  EXPECT_EQ(buttons, QStringList({"Fit page", "Fit width", "100 %", "Print", "Save as PDF"}));
  // The page fills the width; its bars and text show in the window.
  EXPECT_GT(preview.view->widget()->width(), 780);
  int bar = 0, ink = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const int gray = qGray(image.pixel(x, y));
      const QRgb pixel = image.pixel(x, y);
      if (qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) && gray > 240 && gray < 252)
        ++bar;
      if (gray < 160) ++ink;
    }
  EXPECT_GT(bar, image.width() * image.height() / 5);
  EXPECT_GT(ink, 5000);
}

}  // namespace
}  // namespace vorn
