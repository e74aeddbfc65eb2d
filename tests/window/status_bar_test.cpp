// The status bars, the hint display and the About box of the main form.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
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
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "tests/window/form_rig.h"
#include "tests/window/qt_printers.h"
#include "window/form/ProChLst.h"
#include "window/form/file_open_action.h"
#include "window/printer/RTavPrintDef.h"
#include "window/status/application_hint.h"
#include "window/status/information_label.h"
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
      {form.ckCourier, "Select Courier or LinePrinter"},      // its group's
      {form.ckCompressed, "Select 8 pt or 10 pt"},            // its group's
      {form.ckLandscape, "Print lin landscape format"},
      {form.ckPrintBars, "Print greenbar overlay"},
      {form.spinBarHeight, "Select height of bar overlay"},   // the panel's
      {form.RxLabel2, "Select height of bar overlay"},
      {openButton, "Opens an existing file"},
      {form.statMainVariable, "Click this label for additional information"},
      {form.statMainInfoMessage, ""},                         // nothing has one there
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
      {"Short|Long part", "Long part"}, {"No bar at all", "No bar at all"},
      {"a|b|c", "b|c"},                 {"|only long", "only long"},
      {"short only|", ""},
  };
  for (const auto& [hint, longPart] : cases) EXPECT_EQ(GetLongHint(hint), longPart) << hint.toStdString();
  FormRig rig;
  TfrmMain& form = rig.Open();
  form.RxLabel1->setStatusTip("Lines High label");
  Enter(form.RxLabel1);
  EXPECT_EQ(form.statMainHint->text(), "Lines High label");
}

TEST(Hints, NoPopUpToolTips) {
  FormRig rig;
  TfrmMain& form = rig.Open();
  QToolButton* button = qobject_cast<QToolButton*>(form.ActionToolBar1->widgetForAction(form.actPrint));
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
      {3, TLMDInfoType::itComputerName32},  {14, TLMDInfoType::itComputerName32},
      {16, TLMDInfoType::itPlatform32},     {24, TLMDInfoType::itPlatform32},
      {26, TLMDInfoType::itProgComments},   {39, TLMDInfoType::itProgComments},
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
  while (form.statMainDateTime->text() != " Sunday January 3, 2027 12:09 am " && waited.elapsed() < 5000)
    QTest::qWait(50);
  EXPECT_EQ(form.statMainDateTime->text(), " Sunday January 3, 2027 12:09 am ");
  EXPECT_GE(waited.elapsed(), 50);
  EXPECT_TRUE(form.BuildText.startsWith("Build 1.2.3.4: "));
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
