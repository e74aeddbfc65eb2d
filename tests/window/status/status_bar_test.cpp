// The status bars, the hint display and the About box of the main form.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "tests/window/support/form_rig.h"
#include "tests/window/support/qt_printers.h"
#include "window/form/ProChLst.h"
#include "window/form/file_open_action.h"
#include "window/printer/RTavPrintDef.h"
#include "window/status/application_hint.h"
#include "window/status/information_label.h"
#include "window/status/shortened_text.h"
#include "window/status/simple_label.h"
#include "window/status/system_information.h"
#include "window/version/about_dialog.h"

namespace vorn {
namespace {

using testing::FormRig;

void Enter(QWidget* widget) {
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(widget, &enter);
}

void Leave(QWidget* widget) {
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(widget, &leave);
}

TEST(Hints, TheStatusBarShowsTheLongPartOfTheNearestHint) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  QToolButton* openButton =
      qobject_cast<QToolButton*>(form.ActionToolBar1->widgetForAction(form.actOpen));
  ASSERT_NE(openButton, nullptr);
  const std::vector<std::pair<QWidget*, QString>> cases = {
      {form.listFiles->viewport(), "List of files to print"},
      {form.PrinterDefinition, "Select printer for output"},
      {form.ckCourier, "Select Courier or LinePrinter"},  // its group's
      {form.ckCompressed, "Select 8 pt or 10 pt"},        // its group's
      {form.ckLandscape, "Print lin landscape format"},
      {form.ckPrintBars, "Print greenbar overlay"},
      {form.spinBarHeight, "Select height of bar overlay"},  // the panel's
      {form.RxLabel2, "Select height of bar overlay"},
      {openButton, "Opens an existing file"},
      {form.statMainVariable, "Click this label for additional information"},
      {form.statMainInfoMessage, ""},  // nothing has one there
  };
  for (const auto& [widget, shown] : cases) {
    SCOPED_TRACE(widget->objectName().toStdString());
    Enter(widget);
    EXPECT_EQ(form.statMainHint->text(), shown);
  }
  // Back from a control to its panel, then out of the window.
  Enter(form.ckLandscape);
  Leave(form.ckLandscape);
  EXPECT_EQ(form.statMainHint->text(), "Select height of bar overlay");
  Leave(&form);
  EXPECT_EQ(form.statMainHint->text(), "");
}

TEST(Hints, AHintWithoutABarIsShownWhole) {
  const std::vector<std::pair<QString, QString>> cases = {
      {"Short|Long part", "Long part"},
      {"No bar at all", "No bar at all"},
      {"a|b|c", "b|c"},
      {"|only long", "only long"},
      {"short only|", ""},
  };
  for (const auto& [hint, longPart] : cases)
    EXPECT_EQ(GetLongHint(hint), longPart) << hint.toStdString();
  FormRig rig;
  TfrmMain& form = rig.Open();
  form.RxLabel1->setStatusTip("Lines High label");
  Enter(form.RxLabel1);
  EXPECT_EQ(form.statMainHint->text(), "Lines High label");
}

TEST(Hints, NoPopUpToolTips) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  QToolButton* button =
      qobject_cast<QToolButton*>(form.ActionToolBar1->widgetForAction(form.actPrint));
  QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
  QCoreApplication::sendEvent(button, &tip);
  EXPECT_TRUE(QApplication::topLevelWidgets().size() >= 1);
  for (QWidget* top : QApplication::topLevelWidgets())
    EXPECT_FALSE(top->inherits("QTipLabel") && top->isVisible());
}

TEST(InformationLabel, ClicksCycleThroughTheSystemInformation) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  TInformationLabel& label = *form.statMainVariable;
  EXPECT_EQ(label.text(), "Username\t" + UserName());
  const std::vector<std::pair<TLMDInfoType, QString>> cycle = {
      {TLMDInfoType::itWinDir, "Windows directory\t/etc"},
      {TLMDInfoType::itCurrentDir32, "Current directory\t" + CurrentDirectory()},
      {TLMDInfoType::itComputerName32, "Computername\t" + ComputerName()},
      {TLMDInfoType::itPlatform32, "Platform\t" + PlatformName()},
      {TLMDInfoType::itProgComments, "\tPrints text files as numbered PCL listings on greenbar"},
      {TLMDInfoType::itUser, "Username\t" + UserName()},
  };
  for (std::size_t i = 0; i < cycle.size(); ++i) {
    SCOPED_TRACE(i);
    // Every other click lands on the hint label, which advances it the same.
    QWidget* target = i % 2 == 0 ? static_cast<QWidget*>(&label) : form.statMainHint;
    QTest::mouseClick(target, Qt::LeftButton);
    EXPECT_EQ(label.InfoType(), cycle[i].first);
    EXPECT_EQ(label.UseStandardCaption(), cycle[i].first != TLMDInfoType::itProgComments);
    EXPECT_EQ(label.text(), cycle[i].second);
    EXPECT_TRUE(label.isVisible());
  }
  EXPECT_EQ(PlatformName(), "Linux");
}

TEST(InformationLabel, KindsBetweenTheNamedOnesMoveOnByPosition) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  const std::vector<std::pair<int, TLMDInfoType>> cases = {
      {3, TLMDInfoType::itComputerName32}, {14, TLMDInfoType::itComputerName32},
      {16, TLMDInfoType::itPlatform32},    {24, TLMDInfoType::itPlatform32},
      {26, TLMDInfoType::itProgComments},  {39, TLMDInfoType::itProgComments},
      {41, TLMDInfoType::itCPUSpeed},
  };
  for (const auto& [from, to] : cases) {
    form.statMainVariable->SetInfoType(static_cast<TLMDInfoType>(from));
    form.statMainVariableClick(form.statMainVariable);
    EXPECT_EQ(form.statMainVariable->InfoType(), to) << from;
  }
}

TEST(StatusBar, DateTimeLabelAndBuildText) {
  FormRig rig;
  rig.clock = testing::FixedClock(2026, 12, 15, 17, 4);
  TfrmMain& form = rig.Open();
  EXPECT_EQ(form.statMainDateTime->text(), " Tuesday December 15, 2026 5:04 pm ");
  rig.clock = testing::FixedClock(2027, 1, 3, 0, 9);
  QElapsedTimer waited;
  waited.start();
  // Updated once a second, without anyone asking.
  while (form.statMainDateTime->text() != " Sunday January 3, 2027 12:09 am " &&
         waited.elapsed() < 5000)
    QTest::qWait(50);
  EXPECT_EQ(form.statMainDateTime->text(), " Sunday January 3, 2027 12:09 am ");
  EXPECT_GE(waited.elapsed(), 50);
  EXPECT_TRUE(form.BuildText.startsWith("Build 1.2.3.4: "));
}

// Restores the current directory a test changes.
class KeepCurrentDirectory {
 public:
  ~KeepCurrentDirectory() { QDir::setCurrent(FSaved); }

 private:
  QString FSaved = QDir::currentPath();
};

// A folder some 600 characters deep below base.
QString MakeDeepFolder(const QString& base) {
  QString deep = base;
  for (int level = 0; deep.size() < 600; ++level)
    deep += QString("/a_rather_long_folder_name_at_level_%1").arg(level);
  return QDir().mkpath(deep) ? deep : QString();
}

// Cycled to the current directory in a deep folder, the information label
// shows its text shortened and leaves the window as wide as it was, with
// room for a hint and the whole date and time. While the pointer rests on
// it, the hint label shows its whole text; once the text fits again, its
// own hint.
TEST(StatusBar, ALongInformationTextNeverWidensTheWindow) {
  KeepCurrentDirectory keep;
  QTemporaryDir top;
  const QString deep = MakeDeepFolder(top.path());
  ASSERT_FALSE(deep.isEmpty());
  ASSERT_TRUE(QDir::setCurrent(deep));
  FormRig rig;
  TfrmMain& form = rig.Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  TInformationLabel& label = *form.statMainVariable;
  QTest::mouseClick(&label, Qt::LeftButton);
  QTest::mouseClick(&label, Qt::LeftButton);
  ASSERT_EQ(label.InfoType(), TLMDInfoType::itCurrentDir32);
  QTest::qWait(20);  // the layouts settle

  EXPECT_EQ(form.size(), QSize(592, 413));
  EXPECT_LE(form.minimumSizeHint().width(), 592);
  const QString whole = "Current directory\t" + CurrentDirectory();
  EXPECT_EQ(label.text(), whole);
  EXPECT_NE(label.ShownText(), whole);
  EXPECT_TRUE(label.ShownText().startsWith("Current directory\t/"));
  EXPECT_TRUE(label.ShownText().endsWith(QStringLiteral("\u2026")));
  EXPECT_EQ(form.statMainDateTime->ShownText(), form.statMainDateTime->text());
  EXPECT_LE(label.geometry().right(), form.statMainDateTime->geometry().left());
  QToolButton* openButton =
      qobject_cast<QToolButton*>(form.ActionToolBar1->widgetForAction(form.actOpen));
  Enter(openButton);
  EXPECT_EQ(form.statMainHint->ShownText(), "Opens an existing file");  // room for a hint

  Enter(&label);
  EXPECT_EQ(form.statMainHint->text(), whole);
  form.resize(4000, 413);  // the pointer still on the label
  QTest::qWait(20);
  EXPECT_EQ(label.ShownText(), whole);
  EXPECT_EQ(form.statMainHint->text(), "Click this label for additional information");
  form.resize(592, 413);
  QTest::qWait(20);
  EXPECT_EQ(form.statMainHint->text(), whole);
  QTest::mouseClick(&label, Qt::LeftButton);  // on to the computer name, which fits
  EXPECT_EQ(form.statMainHint->text(), "Click this label for additional information");
  Leave(&label);
  EXPECT_EQ(form.statMainHint->text(), "");
}

// Given the room, each kind of information shows whole inside the label's
// bevel.
TEST(StatusBar, LabelsFitTheirTextWithItsBevel) {
  KeepCurrentDirectory keep;
  ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));
  FormRig rig;
  TfrmMain& form = rig.Open();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.resize(1200, 413);
  for (int kind = 0; kind < 6; ++kind) {
    for (TInformationLabel* label : {form.statMainVariable, form.statMainDateTime}) {
      SCOPED_TRACE(label->text().toStdString());
      EXPECT_EQ(label->ShownText(), label->text());
      const int text = QFontMetrics(label->font())
                           .size(Qt::TextSingleLine | Qt::TextExpandTabs, label->text())
                           .width();
      EXPECT_GE(label->contentsRect().width(), text + 2);  // off the bevel
      EXPECT_GT(label->frameWidth(), 0);
    }
    form.statMainVariableClick(form.statMainVariable);
    QTest::qWait(5);
  }
}

// A character of two UTF-16 units is never cut in two, at any width.
TEST(ShortenedText, KeepsPairsOfUnitsWhole) {
  const QFontMetrics metrics{QFont()};
  const QString text = QString::fromUtf16(u"ab\U0001F600\U0001F600/\U0001F600cd");
  for (const TEllipsis mode : {TEllipsis::End, TEllipsis::Path, TEllipsis::Middle})
    for (int width = 0; width < TextWidth(metrics, text); ++width) {
      const QString shown = ShortenedText(metrics, text, width, mode);
      EXPECT_TRUE(shown.isValidUtf16()) << width << " " << static_cast<int>(mode);
    }
}

struct ShorteningCase {
  const char* what;
  QString text;
  int width;  // in widths of "x"
  TEllipsis mode;
  QString lead;
  QString starts;  // what the shown text begins with
  QString ends;    // and what it ends with
};

// Shortened texts fit, keep what their kind of shortening keeps, and lose
// no more than they must.
TEST(ShortenedText, KeepsWhatEachKindKeeps) {
  QFont font;
  font.setPixelSize(12);
  const QFontMetrics metrics(font);
  const QString path = "Current directory\t/home/user/projects/listing";
  const QString name = "Printing a_rather_long_file_name_to_see_how_this_ends.txt";
  const QString ellipsis = QStringLiteral("\u2026");
  const std::vector<ShorteningCase> cases = {
      {"fits", "short", 40, TEllipsis::End, {}, "short", "short"},
      {"end", path, 20, TEllipsis::End, {}, "Current", ellipsis},
      {"path", path, 28, TEllipsis::Path, {}, "Current", ellipsis + "/listing"},
      {"path, last part too long", path, 6, TEllipsis::Path, {}, "Cu", ellipsis},
      {"path without a separator",
       "no separator in this text",
       12,
       TEllipsis::Path,
       {},
       "no",
       ellipsis},
      {"middle after a lead", name, 30, TEllipsis::Middle, "Printing ", "Printing a_", "ends.txt"},
      {"lead too wide to keep", name, 6, TEllipsis::Middle, "Printing ", "Pr", "t"},
  };
  const int x = metrics.horizontalAdvance('x');
  for (const ShorteningCase& c : cases) {
    SCOPED_TRACE(c.what);
    const QString shown = ShortenedText(metrics, c.text, c.width * x, c.mode, c.lead);
    EXPECT_LE(TextWidth(metrics, shown), c.width * x) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(c.starts)) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(c.ends)) << shown.toStdString();
    if (shown == c.text) continue;
    EXPECT_EQ(shown.count(ellipsis), 1);
    if (c.mode == TEllipsis::End) {
      // One more character of the text would not have fitted.
      const qsizetype at = shown.indexOf(ellipsis);
      const QString longer =
          shown.left(at) + c.text.mid(at, c.text[at].isHighSurrogate() ? 2 : 1) + ellipsis;
      EXPECT_GT(TextWidth(metrics, longer), c.width * x) << longer.toStdString();
    }
  }
}

// The About box: its fields, More Help over it while it stays open, and the
// chooser back on the default printer once it closes.
TEST(AboutBox, FieldsMoreHelpAndActivation) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  rig.ChoosePrinter(0);
  QString caption, texts;
  int width = 0;
  bool stayedOpen = false;
  rig.answerer.Then([&](QWidget* dialog) {
    caption = dialog->windowTitle();
    width = dialog->width();
    for (const QLabel* label : dialog->findChildren<QLabel*>()) texts += label->text() + "\n";
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
      if (button->text() == "More Help") button->click();
    stayedOpen = dialog->isVisible();
    static_cast<QDialog*>(dialog)->accept();
  });
  form.actAbout->trigger();

  EXPECT_EQ(caption, form.BuildText);
  // Wide enough for the whole build text as its title, and the frame's buttons.
  const QFontMetrics titleFont(QFontDatabase::systemFont(QFontDatabase::TitleFont));
  EXPECT_GE(width, titleFont.horizontalAdvance(form.BuildText) + 120);
  EXPECT_EQ(form.dlgAbout->Appname, "VornList GUI");
  EXPECT_EQ(form.dlgAbout->Version, "1.2.3.4");
  EXPECT_EQ(form.dlgAbout->Copyright, "Copyright (C) 2026 Ostrel Foundry");
  EXPECT_EQ(form.dlgAbout->Description, "Prints text files as numbered PCL listings on greenbar");
  EXPECT_EQ(form.dlgAbout->EMail, "vornlist@ostrel.example");
  EXPECT_EQ(form.dlgAbout->Jump, "https://ostrel.example/vornlist");
  for (const char* shown : {"VornList GUI", "1.2.3.4", "Copyright (C) 2026 Ostrel Foundry",
                            "Prints text files as numbered PCL listings on greenbar",
                            "vornlist@ostrel.example", "https://ostrel.example/vornlist"})
    EXPECT_TRUE(texts.contains(shown)) << shown;

  ASSERT_EQ(rig.answerer.boxes.size(), 1u);
  const testing::SeenBox& help = rig.answerer.boxes[0];
  EXPECT_EQ(help.title, "VornList GUI");
  EXPECT_NE(help.parent, &form);  // over the About box
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(help.text,
            "An archaeological project of the Ostrel Foundry.\r\n"
            "\r\n"
            "In this version the Header and Line Number options are for show only.\r\n"
            "They both will always print.\r\n"
            "\r\n"
            "You can drag files to the print window, if you want. Try to select only\r\n"
            "true ASCII files.\r\n"
            "\r\n"
            "Any printer or file error at any point will abort printing of\r\n"
            "the entire list.\r\n"
            "\r\n"
            "If you select an unsupported or phantom printer (like PDF Writer) then\r\n"
            "the results may surprise you (usually will output to previously\r\n"
            "selected real printer.)");

  EXPECT_EQ(form.PrinterDefinition->currentIndex(), 1);
}

}  // namespace
}  // namespace vorn
