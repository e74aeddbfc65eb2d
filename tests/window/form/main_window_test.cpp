// The main form: its window and controls, the file list operations, the
// print run with its status label and error report, the options the engine
// receives, and the activation points that return the chooser to the
// default printer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QSplitterHandle>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <optional>

#include "tests/window/support/form_rig.h"
#include "tests/window/support/qt_printers.h"
#include "window/form/ProChLst.h"
#include "window/form/file_open_action.h"
#include "window/printer/RTavPrintDef.h"
#include "window/status/information_label.h"
#include "window/status/simple_label.h"

namespace vorn {
namespace {

using testing::FormRig;

// True when some pixel of the icon is not transparent.
bool Painted(const QIcon& icon) {
  const QImage image = icon.pixmap(16, 16).toImage();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) != 0) return true;
  return false;
}

int Documents(const testing::RecordingSpooler& spooler) {
  return static_cast<int>(
      std::count_if(spooler.calls.begin(), spooler.calls.end(),
                    [](const std::string& c) { return c.starts_with("StartDoc"); }));
}

TEST(MainForm, WindowToolbarAndPanel) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  EXPECT_EQ(form.windowTitle(), "VornList GUI / 2003");
  // The designed place would put the right edge past the test screen's
  // 800 pixels: the window moves left just enough, at its designed height.
  EXPECT_EQ(form.pos(), QPoint(800 - 592, 142));
  EXPECT_EQ(form.size(), QSize(592, 413));
  EXPECT_EQ(form.pnlBottom->height(), 149);
  EXPECT_EQ(form.statMainInfo->height(), 16);
  EXPECT_EQ(form.statMain->height(), 18);
  EXPECT_EQ(form.SplitterBottom->handleWidth(), 3);
  EXPECT_EQ(form.listFiles->statusTip(), "The List|List of files to print");
  EXPECT_EQ(form.pnlBottom->statusTip(), "Bar Height|Select height of bar overlay");
  EXPECT_EQ(form.PrinterDefinition->width(), 289);
  EXPECT_EQ(form.spinBarHeight->width(), 41);

  struct Act {
    QAction* action;
    const char* caption;
    const char* hint;
  };
  const std::vector<Act> actions = {
      {form.actOpen, "&Open...", "Open|Opens an existing file"},
      {form.actDelEntry, "&Delete Entry", "Delete Entry|Delete only selected entries"},
      {form.actClearList, "&Clear File List", "Clear List|Clear entire file list"},
      {form.actPrint, "&Print", "Print|Print selected files in the list"},
      {form.actPreview, "Pre&view", "Preview|Shows the selected file as it will be printed"},
      {form.actAbout, "&About", "About|Display 'about box'"},
      {form.actExit, "E&xit", "Exit|Quits the application"},
  };
  ASSERT_EQ(form.ActionToolBar1->actions().size(), 7);
  EXPECT_EQ(form.ActionToolBar1->toolButtonStyle(), Qt::ToolButtonIconOnly);
  for (std::size_t i = 0; i < actions.size(); ++i) {
    SCOPED_TRACE(actions[i].caption);
    EXPECT_EQ(form.ActionToolBar1->actions()[static_cast<qsizetype>(i)], actions[i].action);
    EXPECT_EQ(actions[i].action->text(), actions[i].caption);
    EXPECT_EQ(actions[i].action->statusTip(), actions[i].hint);
    EXPECT_TRUE(Painted(actions[i].action->icon()));
  }
  EXPECT_EQ(form.actOpen->shortcut(), QKeySequence("Ctrl+O"));
  EXPECT_EQ(form.actPreview->shortcut(), QKeySequence("F5"));
  EXPECT_NE(form.actPreview->icon().pixmap(16, 16).toImage(),
            form.actPrint->icon().pixmap(16, 16).toImage());

  rig.Add({"/tmp/a.txt"});
  EXPECT_EQ(form.listFiles->visualItemRect(form.listFiles->item(0)).height(), 13);

  // Ctrl+O opens the dialog; Exit closes the window.
  rig.answerer.Then([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(rig.answerer.dialogsSeen, 1);
  form.actExit->trigger();
  EXPECT_FALSE(form.isVisible());
}

// Asks for the context menu over widget, as a right click would, and picks
// the entry named entry; gives the entries offered and whether the picked
// one was ticked.
struct MenuSeen {
  QStringList entries;
  bool ticked = false;
};
MenuSeen PickFromContextMenu(QWidget* widget, const QString& entry) {
  MenuSeen seen;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr) return;
    poll.stop();
    QAction* picked = nullptr;
    for (QAction* action : menu->actions()) {
      seen.entries.append(action->text());
      if (action->text() == entry) picked = action;
    }
    menu->close();
    if (picked != nullptr) {
      seen.ticked = picked->isChecked();
      picked->trigger();
    }
  });
  poll.start();
  const QPoint at = widget->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
  QCoreApplication::sendEvent(widget, &event);
  return seen;
}

// Hidden through the window's context menu, the toolbar can be brought
// back the same way from anywhere, and Ctrl+O works meanwhile.
TEST(MainForm, TheToolbarHidesAndComesBackAndShortcutsWorkWithoutIt) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  const MenuSeen overToolbar = PickFromContextMenu(form.ActionToolBar1, "Toolbar");
  EXPECT_EQ(overToolbar.entries, QStringList({"Toolbar"}));
  EXPECT_TRUE(overToolbar.ticked);
  EXPECT_FALSE(form.ActionToolBar1->isVisible());

  rig.answerer.Then([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  form.activateWindow();  // as the desktop does once the menu is gone
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&form, Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(rig.answerer.dialogsSeen, 1);

  for (QWidget* where : std::initializer_list<QWidget*>{form.listFiles->viewport(), form.pnlBottom,
                                                        form.statMainHint}) {
    SCOPED_TRACE(where->objectName().toStdString());
    const bool shown = form.ActionToolBar1->isVisible();
    const MenuSeen seen = PickFromContextMenu(where, "Toolbar");
    EXPECT_EQ(seen.entries, QStringList({"Toolbar"}));
    EXPECT_EQ(seen.ticked, shown);
    EXPECT_EQ(form.ActionToolBar1->isVisible(), !shown);
  }
  EXPECT_TRUE(form.ActionToolBar1->isVisible());
  EXPECT_EQ(form.size(), QSize(592, 413));
}

// Drags a splitter's handle by dy pixels with the left button, as a user
// would with the mouse; the pointer's screen positions are fixed before the
// handle starts to move.
void DragHandle(QSplitterHandle* handle, int dy) {
  const QPoint screenFrom = handle->mapToGlobal(handle->rect().center());
  const auto send = [handle, screenFrom](QEvent::Type type, int moved, Qt::MouseButton button,
                                         Qt::MouseButtons held) {
    const QPoint screen = screenFrom + QPoint(0, moved);
    QMouseEvent event(type, handle->mapFromGlobal(screen), screen, button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &event);
  };
  send(QEvent::MouseButtonPress, 0, Qt::LeftButton, Qt::LeftButton);
  send(QEvent::MouseMove, dy / 2, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseMove, dy, Qt::NoButton, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, dy, Qt::LeftButton, Qt::NoButton);
}

// Dragging the splitter trades height between the list and the panel; the
// panel keeps every control whole and the list room for three entries.
TEST(MainForm, TheSplitterTradesHeightBetweenListAndPanel) {
  enum class Stop { None, PanelAtLeast, ListAtLeast };
  struct Case {
    const char* name;
    int dy;
    Stop stop;
    int panel;  // the panel's height when nothing stops the drag
  };
  const std::vector<Case> cases = {
      {"up", -60, Stop::None, 209},
      {"down a little", 20, Stop::None, 129},
      {"far down", 400, Stop::PanelAtLeast, 0},
      {"far up", -400, Stop::ListAtLeast, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRig rig;
    TfrmMain& form = rig.Open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const int together = form.pnlTopLeft->height() + form.pnlBottom->height();
    ASSERT_EQ(form.pnlBottom->height(), 149);
    DragHandle(form.SplitterBottom->handle(1), c.dy);
    EXPECT_EQ(form.pnlTopLeft->height() + form.pnlBottom->height(), together);
    EXPECT_EQ(form.size(), QSize(592, 413));
    int lowest = 0;
    for (const QWidget* control :
         form.pnlBottom->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      lowest = std::max(lowest, control->geometry().bottom() + 1);
    const int threeEntries = 3 * 13;
    const int listChrome = 2 * form.listFiles->frameWidth() +
                           form.listFiles->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_GE(form.pnlBottom->height(), lowest);
    EXPECT_GE(form.listFiles->viewport()->height(), threeEntries);
    switch (c.stop) {
      case Stop::None:
        EXPECT_NEAR(form.pnlBottom->height(), c.panel, 1);  // the handle's own pixel
        break;
      case Stop::PanelAtLeast:  // as far as it can go, and no further
        EXPECT_LE(form.pnlBottom->height(), lowest + 8);
        break;
      case Stop::ListAtLeast:
        EXPECT_LE(form.listFiles->height(), threeEntries + listChrome + 8);
        break;
    }
  }
}

TEST(MainForm, OptionControlsStartAsDesigned) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  struct Control {
    QAbstractButton* button;
    const char* text;
    bool checked;
    bool enabled;
    const char* hint;  // its own; empty: shows its group's
  };
  const std::vector<Control> controls = {
      {form.ckCourier, "Courier", true, true, ""},
      {form.ckLinePrinter, "Lineptr", false, true, ""},
      {form.ckCompressed, "Compressed (16 cpi)", true, true, ""},
      {form.ck6lpi, "6 lpi", false, true, ""},
      {form.ck8lpi, "8 lpi", true, true, ""},
      {form.ckibm, "IBM", true, true, ""},
      {form.cknoibm, "No IBM", false, true, ""},
      {form.ckLandscape, "&Landscape", false, true, "Landscape|Print lin landscape format"},
      {form.ckHeaders, "Headers", true, false, "Headers|Include page headers"},
      {form.ckLineNumbers, "Line Numbers", true, false, "Line Numbers|Include line numbers"},
      {form.ckPrintBars, "Print &bars", true, true, "Bars|Print greenbar overlay"},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.button->text(), c.text);
    EXPECT_EQ(c.button->isChecked(), c.checked);
    EXPECT_EQ(c.button->isEnabled(), c.enabled);
    EXPECT_EQ(c.button->statusTip(), c.hint);
  }
  struct Group {
    QGroupBox* box;
    const char* title;
    const char* hint;
  };
  for (const Group& g :
       {Group{form.GroupBox1, "&Font Style", "Font Style|Select Courier or LinePrinter"},
        Group{form.GroupBox2, "Font Si&ze", "Font Size|Select 8 pt or 10 pt"},
        Group{form.GroupBox3, "Lines per &Inch", ""}, Group{form.GroupBox4, "Char &Set", ""}}) {
    SCOPED_TRACE(g.title);
    EXPECT_EQ(g.box->title(), g.title);
    EXPECT_EQ(g.box->size(), QSize(137, 43));
    if (*g.hint != '\0') {
      EXPECT_EQ(g.box->statusTip(), g.hint);
    }
    // Ours: a two-part hint naming the group's subject.
    EXPECT_TRUE(g.box->statusTip().startsWith(QString(g.title).remove(u'&') + "|"));
  }
  EXPECT_EQ(form.PrinterDefinition->statusTip(), "Select Printer|Select printer for output");
  EXPECT_EQ(form.RxLabel1->text(), "Lines &High");
  EXPECT_EQ(form.RxLabel2->text(), "Selected printer MUST support HP's PCL - 1");
  EXPECT_EQ(form.RxLabel3->text(), "Lineprinter font must be compressed");
  EXPECT_EQ(form.RxLabel2->palette().color(QPalette::WindowText), QColor(128, 0, 0));
  EXPECT_EQ(form.RxLabel3->palette().color(QPalette::WindowText), QColor(128, 0, 128));
  EXPECT_EQ(form.spinBarHeight->value(), 2);
  EXPECT_EQ(form.spinBarHeight->minimum(), 1);
  EXPECT_EQ(form.spinBarHeight->maximum(), 6);
  EXPECT_EQ(form.listFiles->count(), 0);
}

// Send as starts at Automatic, with its two-part hint on label and box,
// and every listing of a run reaches the spooler with the choice made
// when Print was pressed; the bytes stay the engine's PCL whatever it is.
TEST(MainForm, SendAsGoesWithEveryListingOfTheRun) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  EXPECT_EQ(form.lblSendAs->text(), "Se&nd as:");
  std::vector<QString> items;
  for (int i = 0; i < form.cbSendAs->count(); ++i) items.push_back(form.cbSendAs->itemText(i));
  EXPECT_EQ(items, (std::vector<QString>{"Automatic", "PCL", "PDF"}));
  EXPECT_EQ(form.cbSendAs->currentText(), "Automatic");
  const QString hint =
      "Send as|Send as PCL or as PDF; Automatic: PDF to driverless printers, PCL to "
      "the others";
  EXPECT_EQ(form.cbSendAs->statusTip(), hint);
  EXPECT_EQ(form.lblSendAs->statusTip(), hint);

  rig.files.files["/d/a.txt"].bytes = "line one\r\n";
  rig.Add({"/d/a.txt", "/d/a.txt"});
  ListingOptions options;
  options.Variant = ListingVariant::Window;
  options.PrinterIndex = 1;
  const std::string listing = rig.ExpectedListing("/d/a.txt", options);
  struct Case {
    const char* item;
    SendAs sendAs;
  };
  for (const Case& c : {Case{"Automatic", SendAs::kAutomatic}, Case{"PDF", SendAs::kPdf},
                        Case{"PCL", SendAs::kPcl}, Case{"Automatic", SendAs::kAutomatic}}) {
    SCOPED_TRACE(c.item);
    form.cbSendAs->setCurrentIndex(form.cbSendAs->findText(c.item));
    ASSERT_EQ(form.cbSendAs->currentText(), c.item);
    rig.spooler.Reset();
    form.actPrint->trigger();
    EXPECT_EQ(rig.spooler.documentFormats,
              (std::vector<DocumentFormat>{{c.sendAs, {}, {}}, {c.sendAs, {}, {}}}));
    EXPECT_EQ(rig.spooler.Bytes(), listing + listing);
  }
}

TEST(MainForm, RadioButtonsAreExclusiveWithinTheirGroup) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  form.ck6lpi->click();
  EXPECT_FALSE(form.ck8lpi->isChecked());
  EXPECT_TRUE(form.ckibm->isChecked());  // another group: untouched
  EXPECT_TRUE(form.ckCourier->isChecked());
  form.cknoibm->click();
  EXPECT_FALSE(form.ckibm->isChecked());
  EXPECT_TRUE(form.ck6lpi->isChecked());
}

TEST(MainForm, EntriesNoneCheckedPrintNothingAndSayNothing) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  rig.files.files["/d/a.txt"].bytes = "a\r\n";
  rig.Add({"/d/a.txt", "/d/a.txt"});
  for (int i = 0; i < 2; ++i) form.listFiles->item(i)->setCheckState(Qt::Unchecked);
  form.actPrint->trigger();
  EXPECT_TRUE(rig.spooler.calls.empty());
  EXPECT_TRUE(rig.answerer.boxes.empty());
  EXPECT_EQ(form.listFiles->item(0)->checkState(), Qt::Unchecked);
}

TEST(MainForm, EmptyListSaysSoAndActivatesTheFormAgain) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  rig.ChoosePrinter(2);
  ASSERT_EQ(form.PrinterDefinition->currentIndex(), 2);
  form.actPrint->trigger();
  ASSERT_EQ(rig.answerer.boxes.size(), 1u);
  EXPECT_EQ(rig.answerer.boxes[0].text, "No files to print!?!");
  EXPECT_EQ(rig.answerer.boxes[0].title, "VornList GUI");
  EXPECT_EQ(rig.answerer.boxes[0].icon, QMessageBox::NoIcon);
  // Wide enough for its title and the frame's buttons.
  const QFontMetrics titleFont(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  EXPECT_GE(rig.answerer.boxes[0].size.width(), titleFont.horizontalAdvance("VornList GUI") + 120);
  EXPECT_TRUE(rig.spooler.calls.empty());
  EXPECT_EQ(form.PrinterDefinition->currentIndex(), 1);
  EXPECT_EQ(form.PrinterIndex(), 1);
}

TEST(MainForm, AddedFilesFollowTheEntriesThereCheckedAndDuplicatesPrintTwice) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  for (const char* path : {"/d/one.txt", "/d/two.pas", "/d/three.bas"})
    rig.files.files[path].bytes = std::string("text of ") + path + "\r\n";
  rig.Add({"/d/one.txt"});
  form.listFiles->item(0)->setCheckState(Qt::Unchecked);
  rig.Add({"/d/two.pas", "/d/three.bas", "/d/two.pas"});
  ASSERT_EQ(form.listFiles->count(), 4);
  const QStringList expected = {"/d/one.txt", "/d/two.pas", "/d/three.bas", "/d/two.pas"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(form.listFiles->item(i)->text(), expected[i]);
    EXPECT_EQ(form.listFiles->item(i)->checkState(), i == 0 ? Qt::Unchecked : Qt::Checked);
  }
  form.actPrint->trigger();
  EXPECT_TRUE(rig.answerer.boxes.empty());
  EXPECT_EQ(rig.spooler.completedDocuments, 3);
  const std::string bytes = rig.spooler.Bytes();
  EXPECT_EQ(bytes.find("text of /d/one.txt"), std::string::npos);
  const std::size_t first = bytes.find("text of /d/two.pas");
  const std::size_t between = bytes.find("text of /d/three.bas");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(between, std::string::npos);
  EXPECT_LT(first, between);
  EXPECT_NE(bytes.find("text of /d/two.pas", between), std::string::npos);
  EXPECT_EQ(form.listFiles->item(1)->checkState(), Qt::Checked);  // marks stay
}

TEST(MainForm, DeleteRemovesOnlyTheSelectedEntry) {
  struct Case {
    const char* name;
    int select;  // -1: none
    bool checked;
    QStringList left;
  };
  const std::vector<Case> cases = {
      {"no selection", -1, true, {"/a", "/b", "/c"}},
      {"checked entry", 1, true, {"/a", "/c"}},
      {"unchecked entry", 2, false, {"/a", "/b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRig rig;
    TfrmMain& form = rig.Open();
    rig.Add({"/a", "/b", "/c"});
    form.listFiles->setCurrentRow(0);
    form.listFiles->clearSelection();
    if (c.select >= 0) {
      form.listFiles->item(c.select)->setCheckState(c.checked ? Qt::Checked : Qt::Unchecked);
      form.listFiles->setCurrentRow(c.select);
    }
    form.actDelEntry->trigger();
    QStringList left;
    for (int i = 0; i < form.listFiles->count(); ++i) left.append(form.listFiles->item(i)->text());
    EXPECT_EQ(left, c.left);
  }
}

// After a delete nothing is selected, so a second click deletes nothing.
TEST(MainForm, AfterADeleteNothingIsSelected) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  rig.Add({"/a", "/b", "/c", "/d"});
  form.listFiles->setCurrentRow(1);
  ASSERT_EQ(form.listFiles->selectedItems().size(), 1);
  form.actDelEntry->trigger();
  EXPECT_TRUE(form.listFiles->selectedItems().isEmpty());
  form.actDelEntry->trigger();
  QStringList left;
  for (int i = 0; i < form.listFiles->count(); ++i) left.append(form.listFiles->item(i)->text());
  EXPECT_EQ(left, QStringList({"/a", "/c", "/d"}));
}

// The pixels of one entry's row in the list as drawn.
QImage RowImage(TProCheckListBox& list, int row) {
  return list.viewport()->grab(list.visualItemRect(list.item(row))).toImage();
}

// The current entry of a list with the focus looks like any other entry
// unless it is selected: only a real selection is highlighted.
TEST(MainForm, OnlyASelectedEntryIsHighlighted) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  rig.Add({"/same", "/same", "/same"});
  form.listFiles->setFocus();
  ASSERT_TRUE(form.listFiles->hasFocus());
  form.listFiles->selectionModel()->setCurrentIndex(form.listFiles->model()->index(1, 0),
                                                    QItemSelectionModel::NoUpdate);
  ASSERT_TRUE(form.listFiles->selectedItems().isEmpty());
  const QImage plain = RowImage(*form.listFiles, 0);
  EXPECT_TRUE(RowImage(*form.listFiles, 1) == plain);  // current, not selected
  form.listFiles->setCurrentRow(1);
  ASSERT_EQ(form.listFiles->selectedItems().size(), 1);
  EXPECT_FALSE(RowImage(*form.listFiles, 1) == plain);
}

TEST(MainForm, ClearRemovesEveryEntry) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  rig.Add({"/a", "/b"});
  form.actClearList->trigger();
  EXPECT_EQ(form.listFiles->count(), 0);
}

TEST(MainForm, PrintBarsDisablesTheBarHeightAndLeavesTheBarsOut) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  rig.files.files["/d/a.txt"].bytes = "line one\r\nline two\r\n";
  rig.Add({"/d/a.txt"});
  ListingOptions expected;
  expected.Variant = ListingVariant::Window;
  expected.PrinterIndex = 1;

  for (const bool bars : {false, true, false}) {
    SCOPED_TRACE(bars);
    if (form.ckPrintBars->isChecked() != bars) form.ckPrintBars->click();
    EXPECT_EQ(form.spinBarHeight->isEnabled(), bars);
    rig.spooler.Reset();
    form.actPrint->trigger();
    expected.PrintBars = bars;
    EXPECT_EQ(rig.spooler.Bytes(), rig.ExpectedListing("/d/a.txt", expected));
  }
  expected.PrintBars = true;
  EXPECT_NE(rig.ExpectedListing("/d/a.txt", expected), rig.spooler.Bytes());
}

// What the engine receives is what the controls say: each case's listing
// is byte for byte the reference model's listing with the expected options,
// on the layout that the table gives for them.
TEST(MainForm, TheControlsMakeTheListingOptionsAndLayout) {
  struct Case {
    const char* name;
    std::function<void(TfrmMain&)> set;
    std::function<void(ListingOptions&)> expect;
  };
  const std::vector<Case> cases = {
      {"as started", [](TfrmMain&) {}, [](ListingOptions&) {}},
      {"landscape", [](TfrmMain& f) { f.ckLandscape->click(); },
       [](ListingOptions& o) { o.Landscape = true; }},
      {"line printer", [](TfrmMain& f) { f.ckLinePrinter->click(); },
       [](ListingOptions& o) { o.LinePrinterFont = true; }},
      {"full pitch forces Courier",
       [](TfrmMain& f) {
         f.ckLinePrinter->click();
         f.ckCompressed->click();
       },
       [](ListingOptions& o) { o.Compressed = false; }},
      {"full pitch landscape",
       [](TfrmMain& f) {
         f.ckCompressed->click();
         f.ckLandscape->click();
       },
       [](ListingOptions& o) {
         o.Compressed = false;
         o.Landscape = true;
       }},
      {"6 lpi, printer's symbol set",
       [](TfrmMain& f) {
         f.ck6lpi->click();
         f.cknoibm->click();
       },
       [](ListingOptions& o) {
         o.LinesPerInch = 6;
         o.IbmSymbolSet = false;
       }},
      {"bar height 5", [](TfrmMain& f) { f.spinBarHeight->setValue(5); },
       [](ListingOptions& o) { o.BarHeight = 5; }},
      {"third printer", [](TfrmMain&) {}, [](ListingOptions& o) { o.PrinterIndex = 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FormRig rig;
    TfrmMain& form = rig.Open();
    rig.files.files["/src/unit.pas"].bytes = std::string(300, 'x') + "\r\nend.\r\n";
    rig.Add({"/src/unit.pas"});
    c.set(form);
    ListingOptions expected;
    expected.Variant = ListingVariant::Window;
    expected.PrinterIndex = 1;
    c.expect(expected);
    if (expected.PrinterIndex != 1) rig.ChoosePrinter(expected.PrinterIndex);
    if (!expected.Compressed) {
      EXPECT_TRUE(form.ckCourier->isChecked());
    }
    form.actPrint->trigger();
    ASSERT_TRUE(rig.answerer.boxes.empty()) << rig.answerer.boxes[0].text.toStdString();
    EXPECT_EQ(rig.spooler.printerName, rig.printers.list.Name(expected.PrinterIndex));
    EXPECT_EQ(rig.spooler.Bytes(), rig.ExpectedListing("/src/unit.pas", expected));
    EXPECT_EQ(form.LinesPerInch(), expected.LinesPerInch);
  }
}

// Counts the paint events of a widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

// Notes the status label each time the engine opens a file, and whether
// it has been painted since its text changed: the run holds the window's
// thread, so only a label that paints at once shows its text.
class LabelWatchingOpener final : public FileOpener {
 public:
  LabelWatchingOpener(FileOpener& files, const TSimpleLabel*& label)
      : FFiles(files), FLabel(label) {}
  std::unique_ptr<FileReader> Open(const std::string& path) override {
    seen.append(FLabel->text());
    shown.append(FLabel->ShownText());
    paintsAtOpen.push_back(counter.paints);
    return FFiles.Open(path);
  }
  QStringList seen;
  QStringList shown;  // as the label shows it in its width
  PaintCounter counter;
  std::vector<int> paintsAtOpen;

 private:
  FileOpener& FFiles;
  const TSimpleLabel*& FLabel;
};

TEST(MainForm, FailureOnTheSecondOfThreeEndsTheRun) {
  FormRig rig;
  const TSimpleLabel* label = nullptr;
  LabelWatchingOpener watching(rig.files, label);
  TfrmMain form({rig.printers.list, rig.spooler, rig.clock, watching, *rig.printers.printer,
                 nullptr, testing::TestBinaryFile("version_probe_full")});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  label = form.statMainInfoMessage2;
  form.statMainInfoMessage2->installEventFilter(&watching.counter);
  rig.files.files["C:\\work\\first.txt"].bytes = "first\r\n";
  rig.files.files["/home/u/second.bat"].openError = "Permission denied";
  rig.files.files["/x/third:file.ini"].bytes = "third\r\n";
  const QStringList paths = {"C:\\work\\first.txt", "/home/u/second.bat", "/x/third:file.ini"};
  form.LMDFMDropFMDragDrop(form.LMDFMDrop, 3, 0, 0, paths);
  form.actPrint->trigger();

  EXPECT_EQ(watching.seen, QStringList({"Printing first.txt", "Printing second.bat"}));
  ASSERT_EQ(watching.paintsAtOpen.size(), 2u);
  EXPECT_GE(watching.paintsAtOpen[0], 1);
  EXPECT_GE(watching.paintsAtOpen[1], watching.paintsAtOpen[0] + 2);  // emptied, then the next name
  EXPECT_EQ(rig.spooler.completedDocuments, 1);
  EXPECT_EQ(Documents(rig.spooler), 2);  // the second job is started, then abandoned
  EXPECT_EQ(rig.spooler.abandoned, 1);
  EXPECT_EQ(form.statMainInfoMessage2->text(), "");
  ASSERT_EQ(rig.answerer.boxes.size(), 1u);
  EXPECT_EQ(rig.answerer.boxes[0].title, "VornList GUI");
  EXPECT_EQ(rig.answerer.boxes[0].icon, QMessageBox::Critical);
  EXPECT_EQ(rig.answerer.boxes[0].text, "Cannot open /home/u/second.bat: Permission denied.");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(form.listFiles->item(i)->checkState(), Qt::Checked);
  // Once the file is readable the whole list prints.
  rig.files.files["/home/u/second.bat"].openError.reset();
  watching.seen.clear();
  form.actPrint->trigger();
  EXPECT_EQ(watching.seen,
            QStringList({"Printing first.txt", "Printing second.bat", "Printing third:file.ini"}));
  EXPECT_EQ(form.statMainInfoMessage2->text(), "");
}

// A name too long for the label is shortened in its middle: "Printing "
// and the end of the name stay readable, and the window keeps its width.
TEST(MainForm, ThePrintingLabelKeepsItsLeadAndTheNamesEnd) {
  FormRig rig;
  const TSimpleLabel* label = nullptr;
  LabelWatchingOpener watching(rig.files, label);
  TfrmMain form({rig.printers.list, rig.spooler, rig.clock, watching, *rig.printers.printer,
                 nullptr, testing::TestBinaryFile("version_probe_full")});
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  label = form.statMainInfoMessage2;
  const QString name =
      "a_rather_long_file_name_to_see_how_this_listing_of_the_monthly_figures_ends.txt";
  const QString path = "/home/user/reports/" + name;
  rig.files.files[path.toStdString()].bytes = "figures\r\n";
  form.LMDFMDropFMDragDrop(form.LMDFMDrop, 1, 0, 0, {path});
  form.actPrint->trigger();
  ASSERT_EQ(watching.shown.size(), 1);
  EXPECT_EQ(watching.seen[0], "Printing " + name);
  const QString shown = watching.shown[0];
  EXPECT_NE(shown, watching.seen[0]);
  EXPECT_TRUE(shown.startsWith("Printing a_rather")) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith("figures_ends.txt")) << shown.toStdString();
  EXPECT_EQ(shown.count(QStringLiteral("\u2026")), 1);
  EXPECT_EQ(form.size(), QSize(592, 413));
}

TEST(MainForm, FileNamePartFollowsTheLastSlashOrBackslash) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"/home/u/a.txt", "a.txt"}, {"C:\\dir\\b.pas", "b.pas"}, {"/mixed\\dir/c", "c"},
      {"d:e.txt", "d:e.txt"},     {"plain", "plain"},          {"/ends/", ""},
  };
  for (const auto& [path, part] : cases)
    EXPECT_EQ(TfrmMain::FileNamePart(path), part) << path.toStdString();
}

TEST(MainForm, PrinterTextNamesTheChosenPrinterAndItsIndex) {
  FormRig rig({"Alpha_Raw", "Office Laser"}, 0);
  TfrmMain& form = rig.Open();
  EXPECT_EQ(form.statMainInfoMessage->text(), "  Printing on Alpha_Raw printer #0");
  EXPECT_EQ(form.statMainInfoMessage->palette().color(QPalette::WindowText), QColor(128, 0, 128));
  EXPECT_EQ(form.statMainInfoMessage2->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  rig.ChoosePrinter(1);
  EXPECT_EQ(form.statMainInfoMessage->text(), "  Printing on Office Laser printer #1");
  EXPECT_EQ(form.PrinterIndex(), 1);
}

TEST(MainForm, TheAboutBoxReturnsTheChooserToTheDefaultPrinterTheOpenDialogDoesNot) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  rig.ChoosePrinter(2);
  rig.answerer.Then([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
  form.actOpen->trigger();
  EXPECT_EQ(rig.answerer.dialogsSeen, 1);
  EXPECT_EQ(form.PrinterDefinition->currentIndex(), 2);
  EXPECT_EQ(form.listFiles->count(), 0);  // cancelled: nothing added

  form.actAbout->trigger();
  EXPECT_EQ(rig.answerer.dialogsSeen, 2);
  EXPECT_EQ(form.PrinterDefinition->currentIndex(), 1);
  EXPECT_EQ(form.statMainInfoMessage->text(), "  Printing on Office Laser printer #1");
}

TEST(MainForm, AnErrorBoxDoesNotActivateTheForm) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  rig.files.files["/d/missing"].openError = "No such file or directory";
  rig.Add({"/d/missing"});
  rig.ChoosePrinter(0);
  form.actPrint->trigger();
  ASSERT_EQ(rig.answerer.boxes.size(), 1u);
  EXPECT_EQ(form.PrinterDefinition->currentIndex(), 0);
}

TEST(MainForm, WithoutPrintersTheWindowOpensAndThePrintRunReportsWhy) {
  struct Case {
    const char* name;
    std::vector<std::string> printers;
    int defaultIndex;
    const char* message;
    int listed;
  };
  for (const Case& c :
       {Case{"no printers", {}, -1, "There is no default printer currently selected", 0},
        Case{"no default",
             {"Alpha_Raw"},
             -1,
             "There is no default printer currently selected",
             1}}) {
    SCOPED_TRACE(c.name);
    FormRig rig(c.printers, c.defaultIndex);
    TfrmMain& form = rig.Open();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.PrinterDefinition->count(), c.listed);
    EXPECT_EQ(form.PrinterDefinition->currentIndex(), -1);
    EXPECT_EQ(form.statMainInfoMessage->text(), QString("  ") + c.message);
    EXPECT_EQ(form.statMainInfoMessage->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    EXPECT_TRUE(rig.answerer.boxes.empty());

    rig.files.files["/d/a.txt"].bytes = "a\r\n";
    rig.Add({"/d/a.txt"});
    form.listFiles->item(0)->setCheckState(Qt::Unchecked);
    form.actPrint->trigger();
    EXPECT_TRUE(rig.answerer.boxes.empty());  // nothing checked, nothing to say
    form.listFiles->item(0)->setCheckState(Qt::Checked);
    form.actPrint->trigger();
    ASSERT_EQ(rig.answerer.boxes.size(), 1u);
    // The given text, then what to do about it.
    EXPECT_EQ(
        rig.answerer.boxes[0].text,
        QString(c.message) + ". Choose a printer in the list, or add one to the print server.");
    EXPECT_EQ(rig.answerer.boxes[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(rig.spooler.calls.empty());
    EXPECT_EQ(form.statMainInfoMessage2->text(), "");
  }
}

// With printers but no default printer the chooser lists them and the
// status bar says there is no default until the user picks one; the About
// box, which would return to the default printer, leaves the message until
// then, and the pick afterwards.
TEST(MainForm, WithoutADefaultPrinterTheUserPicksOne) {
  FormRig rig({"Alpha_Raw", "Office Laser", "Wide Plotter"}, -1);
  TfrmMain& form = rig.Open();
  const QString noDefault = "  There is no default printer currently selected";
  ASSERT_EQ(form.PrinterDefinition->count(), 3);
  EXPECT_EQ(form.PrinterDefinition->itemText(2), "Wide Plotter");
  EXPECT_EQ(form.statMainInfoMessage->text(), noDefault);
  form.actAbout->trigger();
  EXPECT_EQ(form.statMainInfoMessage->text(), noDefault);
  EXPECT_EQ(form.PrinterDefinition->currentIndex(), -1);

  rig.ChoosePrinter(2);
  EXPECT_EQ(form.statMainInfoMessage->text(), "  Printing on Wide Plotter printer #2");
  EXPECT_EQ(form.PrinterIndex(), 2);
  rig.files.files["/d/a.txt"].bytes = "a\r\n";
  rig.Add({"/d/a.txt"});
  form.actPrint->trigger();
  EXPECT_TRUE(rig.answerer.boxes.empty());
  EXPECT_EQ(rig.spooler.printerName, "Wide Plotter");
  EXPECT_EQ(rig.spooler.completedDocuments, 1);

  form.actAbout->trigger();
  EXPECT_EQ(form.PrinterDefinition->currentIndex(), 2);
  EXPECT_EQ(form.statMainInfoMessage->text(), "  Printing on Wide Plotter printer #2");
  EXPECT_EQ(form.PrinterIndex(), 2);
}

// The Text encoding choice reaches the engine: each listing is the model's
// with the encoding the choice names, and after the run the status label
// counts the characters of all the files that printed as "?".
TEST(MainForm, TheTextEncodingChoiceReachesTheEngineAndTheStatusLabelCountsWhatWasLost) {
  {
    FormRig rig;
    TfrmMain& form = rig.Open();
    ASSERT_EQ(form.cbTextEncoding->count(), 5);
    EXPECT_EQ(form.cbTextEncoding->currentText(),
              QString::fromStdString("System (" + SystemEncodingDescription() + ")"));
    EXPECT_EQ(form.lblTextEncoding->text(), "Text &encoding");
    EXPECT_TRUE(form.cbTextEncoding->statusTip().startsWith("Text Encoding|"));
  }
  const EncodingChoice utf8{false, {TextEncoding::Kind::Utf8, {}}};
  struct Case {
    const char* choice;
    bool ibm;
    std::optional<EncodingChoice> encoding;
    const char* label;
  };
  const std::string system = "System (" + SystemEncodingDescription() + ")";
  const Case cases[] = {
      {system.c_str(), true, SystemEncodingChoice(),
       SystemEncodingChoice() ? "2 characters could not be printed in the PC-8 symbol set" : ""},
      {"As bytes", true, std::nullopt, ""},
      {"UTF-8", true, utf8, "2 characters could not be printed in the PC-8 symbol set"},
      {"UTF-8", false, utf8, "2 characters could not be printed in the Roman-8 symbol set"},
      // Read as Latin-1, the second byte of each of the last three
      // characters is a C1 control.
      {"Latin-1", true, EncodingChoice{false, {TextEncoding::Kind::Latin1, {}}},
       "3 characters could not be printed in the PC-8 symbol set"},
      {"Automatic", true, EncodingChoice{true, {}},
       "2 characters could not be printed in the PC-8 symbol set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + (c.ibm ? "" : ", No IBM"));
    FormRig rig;
    TfrmMain& form = rig.Open();
    rig.files.files["/src/grüße.txt"].bytes = "Gr\u00fc\u00dfe \u2620 \u2720\r\n";
    rig.Add({"/src/grüße.txt"});
    form.cbTextEncoding->setCurrentText(c.choice);
    if (!c.ibm) form.cknoibm->click();
    form.actPrint->trigger();
    ASSERT_TRUE(rig.answerer.boxes.empty()) << rig.answerer.boxes[0].text.toStdString();
    ListingOptions expected;
    expected.Variant = ListingVariant::Window;
    expected.PrinterIndex = 1;
    expected.IbmSymbolSet = c.ibm;
    expected.Encoding = c.encoding;
    EXPECT_EQ(rig.spooler.Bytes(), rig.ExpectedListing("/src/grüße.txt", expected));
    EXPECT_EQ(form.statMainInfoMessage2->text(), c.label);
  }

  // Two files: the count of the whole run.
  FormRig rig;
  TfrmMain& form = rig.Open();
  rig.files.files["/a.txt"].bytes = "\u2620\n";
  rig.files.files["/b.txt"].bytes = "ok\n";
  rig.files.files["/c.txt"].bytes = "\u2622\u2623\n";
  rig.Add({"/a.txt", "/b.txt", "/c.txt"});
  form.cbTextEncoding->setCurrentText("UTF-8");
  form.actPrint->trigger();
  EXPECT_EQ(rig.spooler.completedDocuments, 3);
  EXPECT_EQ(form.statMainInfoMessage2->text(),
            "3 characters could not be printed in the PC-8 symbol set");
  // A run without losses says nothing.
  form.cbTextEncoding->setCurrentText("As bytes");
  form.actPrint->trigger();
  EXPECT_EQ(form.statMainInfoMessage2->text(), "");
}

}  // namespace
}  // namespace vorn
