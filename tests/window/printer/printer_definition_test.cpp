// The printer chooser over a fixed printer object: choosing printers, papers
// and bins, the settings written into the device mode, the events, the owner
// window's show and spooler-status events, and a desktop without printers.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QSignalSpy>
#include <functional>

#include "tests/window/support/fixed_capabilities.h"
#include "tests/window/support/qt_printers.h"
#include "window/printer/RTavPrintDef.h"
#include "window/printer/spooler_status_event.h"

namespace vorn {
namespace {

using testing::FixedDevice;
using testing::FixedPrinters;

TDevMode Defaults(std::int16_t paper, std::int16_t source, std::int16_t duplex,
                  std::int16_t quality) {
  TDevMode mode;
  mode.dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_DEFAULTSOURCE | DM_DUPLEX;
  mode.dmOrientation = DMORIENT_PORTRAIT;
  mode.dmPaperSize = paper;
  mode.dmCopies = 1;
  mode.dmDefaultSource = source;
  mode.dmPrintQuality = quality;
  mode.dmDuplex = duplex;
  return mode;
}

const PaperInfo kLetter{"Letter", DMPAPER_LETTER, 2159, 2794};
const PaperInfo kLegal{"Legal", DMPAPER_LEGAL, 2159, 3556};
const PaperInfo kA4{"A4", DMPAPER_A4, 2100, 2970};
const PaperInfo kCustom{"Custom", DMPAPER_USER, 0, 0};

// Alpha_Raw is the default printer.
std::map<QString, FixedDevice> Devices() {
  return {
      {"Alpha_Raw", {{kLetter, kA4}, {{"Automatic", DMBIN_AUTO}}, Defaults(1, 7, 1, -3)}},
      {"Office Laser",
       {{kLetter, kLegal, kA4, kCustom},
        {{"Automatic", DMBIN_AUTO}, {"Manual Feed", DMBIN_MANUAL}, {"Tray 1", DMBIN_USER}},
        Defaults(DMPAPER_A4, DMBIN_AUTO, DMDUP_VERTICAL, 600)}},
      {"Wide Plotter",
       {{{"Letter Extra", 257, 2413, 3048}, {"A4 Extra", 258, 2354, 3223}},
        {{"Auto Select", DMBIN_AUTO}, {"Manual", DMBIN_MANUAL}},
        Defaults(258, DMBIN_AUTO, 0, DMRES_HIGH)}},
  };
}

// An owner window that notes the spooler-status events that reach it.
class OwnerWindow : public QWidget {
 public:
  int spoolerEvents = 0;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == SpoolerStatusEvent::EventType()) ++spoolerEvents;
    return QWidget::event(e);
  }
};

// Every chooser event as "Name" in order, with its sender.
struct EventLog {
  QStringList names;
  QList<QObject*> senders;

  void Watch(TPrinterDefinition& chooser) {
    auto note = [this](const char* name) {
      return [this, name](QObject* sender) {
        names << name;
        senders << sender;
      };
    };
    QObject::connect(&chooser, &TPrinterDefinition::OnPrinterChange, note("Printer"));
    QObject::connect(&chooser, &TPrinterDefinition::OnPaperChange, note("Paper"));
    QObject::connect(&chooser, &TPrinterDefinition::OnBinChange, note("Bin"));
    QObject::connect(&chooser, &TPrinterDefinition::OnOrientationChange, note("Orientation"));
    QObject::connect(&chooser, &TPrinterDefinition::OnJobCountChange, note("JobCount"));
  }
  void Clear() {
    names.clear();
    senders.clear();
  }
};

class ChooserTest : public ::testing::Test {
 protected:
  FixedPrinters world{{"Alpha_Raw", "Office Laser", "Wide Plotter"}, 0, Devices()};
  OwnerWindow owner;
  TPrinterDefinition chooser{*world.printer, &owner};
  TPrinterSettings& settings = *chooser.PrinterSettings();
  EventLog log;

  // As the main window does when it is activated.
  void TakeDefaultPrinter() {
    chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
    chooser.SetUseWinDefaults({});
  }
};

TEST_F(ChooserTest, ARefreshFiresItsFiveEventsInOrder) {
  log.Watch(chooser);
  chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
  EXPECT_EQ(log.names, QStringList({"Bin", "Paper", "Printer", "Paper", "Bin"}));
  for (QObject* sender : log.senders) EXPECT_EQ(sender, &chooser);
  EXPECT_EQ(chooser.count(), 3);
  EXPECT_EQ(chooser.currentIndex(), 0);
}

struct SwitchCase {
  const char* what;
  QString from, paper, bin, to;
  QStringList events;
  QString paperAfter, binAfter;
  std::int16_t paperCode, binCode;
};

// Paper and bin are chosen again by name on the new printer; names that
// change announce themselves before the refresh's own five events.
TEST_F(ChooserTest, ASwitchOfPrinterChoosesPaperAndBinAgainByName) {
  const SwitchCase cases[] = {
      {"nearest names differ",
       "Office Laser",
       "A4",
       "Manual Feed",
       "Wide Plotter",
       {"Paper", "Bin", "Bin", "Paper", "Printer", "Paper", "Bin"},
       "A4 Extra",
       "Manual",
       258,
       DMBIN_MANUAL},
      {"same names exist",
       "Office Laser",
       "A4",
       "Automatic",
       "Alpha_Raw",
       {"Bin", "Paper", "Printer", "Paper", "Bin"},
       "A4",
       "Automatic",
       DMPAPER_A4,
       DMBIN_AUTO},
  };
  log.Watch(chooser);
  TakeDefaultPrinter();
  for (const SwitchCase& c : cases) {
    chooser.SetPrinterName(c.from);
    settings.SetPaperSize(c.paper);
    settings.SetBinSource(c.bin);
    ASSERT_EQ(settings.PaperSize(), c.paper) << c.what;
    log.Clear();
    chooser.SetPrinterName(c.to);
    EXPECT_EQ(log.names, c.events) << c.what;
    EXPECT_EQ(chooser.PrinterName(), c.to) << c.what;
    EXPECT_EQ(settings.PaperSize(), c.paperAfter) << c.what;
    EXPECT_EQ(settings.BinSource(), c.binAfter) << c.what;
    const TDevMode mode = world.CurrentDevMode();
    EXPECT_EQ(mode.dmPaperSize, c.paperCode) << c.what;
    EXPECT_EQ(mode.dmDefaultSource, c.binCode) << c.what;
  }
}

TEST_F(ChooserTest, DefaultPrinterThenEmptySetLeavesTheDefaultChosen) {
  chooser.SetPrinterName("Office Laser");
  ASSERT_EQ(world.printer->PrinterIndex(), 1);
  chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
  chooser.SetUseWinDefaults({});
  EXPECT_EQ(world.printer->PrinterIndex(), 0);
  EXPECT_EQ(chooser.currentIndex(), 0);
  EXPECT_EQ(chooser.PrinterName(), "Alpha_Raw");
  owner.show();
  owner.hide();
  owner.show();
  EXPECT_EQ(world.printer->PrinterIndex(), 0);
}

TEST_F(ChooserTest, AnUnmatchedNameMakesTheDefaultCurrent) {
  chooser.SetPrinterName("Wide Plotter");
  ASSERT_EQ(chooser.currentIndex(), 2);
  chooser.SetPrinterName("\u00dcnbekannt");
  EXPECT_EQ(world.printer->PrinterIndex(), 0);
  EXPECT_EQ(chooser.currentIndex(), 0);
}

TEST_F(ChooserTest, ShowingTheOwnerAgainRestoresTheChosenPrinter) {
  owner.show();
  chooser.SetPrinterName("Office Laser");
  world.printer->SetPrinterIndex(2);  // other code of the program
  owner.hide();
  EXPECT_EQ(world.printer->PrinterIndex(), 2);
  owner.show();
  EXPECT_EQ(world.printer->PrinterIndex(), 1);
  EXPECT_EQ(chooser.PrinterName(), "Office Laser");
}

TEST_F(ChooserTest, TheUsersChoiceInTheListChoosesThatPrinter) {
  TakeDefaultPrinter();
  log.Watch(chooser);
  chooser.setCurrentIndex(2);
  emit chooser.activated(2);
  EXPECT_EQ(world.printer->PrinterIndex(), 2);
  EXPECT_TRUE(log.names.contains("Printer"));
  log.Clear();
  emit chooser.activated(2);  // the same printer again: nothing to do
  EXPECT_TRUE(log.names.isEmpty());
}

TEST_F(ChooserTest, CopiesAreNeverBelowOne) {
  TakeDefaultPrinter();
  const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {7, 7}};
  for (const auto& [written, read] : cases) {
    settings.SetCopies(written);
    EXPECT_EQ(settings.Copies(), read) << written;
    EXPECT_EQ(world.CurrentDevMode().dmCopies, read) << written;
  }
}

TEST_F(ChooserTest, OrientationAnnouncesOnlyAChange) {
  TakeDefaultPrinter();
  QSignalSpy changes(&chooser, &TPrinterDefinition::OnOrientationChange);
  settings.SetOrientation(TOrientation::Portrait);
  EXPECT_EQ(changes.count(), 0);
  settings.SetOrientation(TOrientation::Landscape);
  ASSERT_EQ(changes.count(), 1);
  EXPECT_EQ(changes.at(0).at(0).value<QObject*>(), &settings);
  EXPECT_EQ(world.CurrentDevMode().dmOrientation, DMORIENT_LANDSCAPE);
  settings.SetOrientation(TOrientation::Landscape);
  EXPECT_EQ(changes.count(), 1);
}

TEST_F(ChooserTest, AStandardPaperShowsItsSizeAndIgnoresSizeWrites) {
  TakeDefaultPrinter();
  chooser.SetPrinterName("Office Laser");
  settings.SetPaperSize("Legal");
  EXPECT_DOUBLE_EQ(settings.PaperWidth(), 215.9);
  EXPECT_DOUBLE_EQ(settings.PaperLength(), 355.6);
  settings.SetPaperWidth(100);
  settings.SetPaperLength(120);
  EXPECT_DOUBLE_EQ(settings.PaperWidth(), 215.9);
  EXPECT_DOUBLE_EQ(settings.PaperLength(), 355.6);
  const TDevMode mode = world.CurrentDevMode();
  EXPECT_EQ(mode.dmPaperSize, DMPAPER_LEGAL);
  EXPECT_EQ(mode.dmFields, 0x1703u);
}

TEST_F(ChooserTest, ACustomSizeIsWrittenInTenthsHalvesToEven) {
  TakeDefaultPrinter();
  chooser.SetPrinterName("Office Laser");
  settings.SetPaperSize("Custom");
  const std::pair<double, std::int16_t> cases[] = {{100.25, 1002}, {100.75, 1008}, {12.25, 122},
                                                   {12.75, 128},   {150.0, 1500},  {99.96, 1000}};
  for (const auto& [millimetres, tenths] : cases) {
    settings.SetPaperWidth(millimetres);
    settings.SetPaperLength(millimetres + 1);
    EXPECT_DOUBLE_EQ(settings.PaperWidth(), millimetres);
    settings.SetCopies(1);  // the next settings write carries the size
    const TDevMode mode = world.CurrentDevMode();
    EXPECT_EQ(mode.dmPaperSize, DMPAPER_USER);
    EXPECT_EQ(mode.dmPaperWidth, tenths) << millimetres;
    EXPECT_EQ(mode.dmPaperLength, tenths + 10) << millimetres;
    EXPECT_EQ(mode.dmFields, 0x170Fu);
  }
}

// 80 bytes of UTF-8 text; a character that would not fit whole is left out.
TEST_F(ChooserTest, ProfileKeepsEightyBytes) {
  const std::pair<QString, QString> cases[] = {
      {QString(100, 'p'), QString(80, 'p')},
      {"short", "short"},
      {QString(80, 'x'), QString(80, 'x')},
      {QString(50, u'\u00e9'), QString(40, u'\u00e9')},
      {"a" + QString(50, u'\u00e9'), "a" + QString(39, u'\u00e9')},
  };
  for (const auto& [written, read] : cases) {
    chooser.SetProfile(written);
    EXPECT_EQ(chooser.Profile(), read);
  }
}

struct WinDefaultCase {
  const char* what;
  TUseWinDefaults set;
  std::function<void(TPrinterSettings&)> write;
  std::function<bool(TPrinterSettings&, const TDevMode&)> holds;
};

// Office Laser's device defaults: A4, Automatic, long-edge duplex, 600 dpi.
TEST(PrinterDefinitionDefaults, UseWinDefaultsTakesTheDeviceModesValues) {
  const WinDefaultCase cases[] = {
      {"DefaultPaperSize",
       {TUseWinDefs::DefaultPaperSize},
       [](TPrinterSettings& s) { s.SetPaperSize("Legal"); },
       [](TPrinterSettings& s, const TDevMode& m) {
         return s.PaperSize() == "A4" && m.dmPaperSize == DMPAPER_A4;
       }},
      {"DefaultBin",
       {TUseWinDefs::DefaultBin},
       [](TPrinterSettings& s) { s.SetBinSource("Manual Feed"); },
       [](TPrinterSettings& s, const TDevMode& m) {
         return s.BinSource() == "Automatic" && m.dmDefaultSource == DMBIN_AUTO;
       }},
      {"DefaultDuplex",
       {TUseWinDefs::DefaultDuplex},
       [](TPrinterSettings& s) { s.SetDuplex(TDuplexPrinting::ShortEdge); },
       [](TPrinterSettings& s, const TDevMode& m) {
         return s.Duplex() == TDuplexPrinting::LongEdge && m.dmDuplex == DMDUP_VERTICAL;
       }},
      {"DefaultPrintQuality",
       {TUseWinDefs::DefaultPrintQuality},
       [](TPrinterSettings& s) { s.SetPrintQuality(DMRES_DRAFT); },
       [](TPrinterSettings& s, const TDevMode& m) {
         return s.PrintQuality() == 600 && m.dmPrintQuality == 600;
       }},
      {"none: the settings win",
       {},
       [](TPrinterSettings& s) {
         s.SetPaperSize("Legal");
         s.SetBinSource("Manual Feed");
         s.SetDuplex(TDuplexPrinting::ShortEdge);
         s.SetPrintQuality(DMRES_DRAFT);
       },
       [](TPrinterSettings& s, const TDevMode& m) {
         return s.PaperSize() == "Legal" && m.dmPaperSize == DMPAPER_LEGAL &&
                m.dmDefaultSource == DMBIN_MANUAL && m.dmDuplex == DMDUP_HORIZONTAL &&
                m.dmPrintQuality == DMRES_DRAFT;
       }},
  };
  for (const WinDefaultCase& c : cases) {
    FixedPrinters fresh{{"Alpha_Raw", "Office Laser"}, 1, Devices()};
    TPrinterDefinition chooser{*fresh.printer, nullptr};
    chooser.SetUseWinDefaults(c.set);  // reloads the printer from its driver's defaults
    if (c.set.Empty()) chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
    c.write(*chooser.PrinterSettings());
    EXPECT_TRUE(c.holds(*chooser.PrinterSettings(), fresh.CurrentDevMode())) << c.what;
  }
}

TEST_F(ChooserTest, ASpoolerStatusEventSetsTheCountThenAnnouncesItOnce) {
  QList<std::pair<QObject*, int>> heard;
  QObject::connect(&chooser, &TPrinterDefinition::OnJobCountChange, [&](QObject* sender) {
    heard.append({sender, chooser.JobCount()});
  });
  for (const int count : {4, 0}) {
    SpoolerStatusEvent status(count);
    QCoreApplication::sendEvent(&owner, &status);
  }
  EXPECT_EQ(heard, (QList<std::pair<QObject*, int>>{{&chooser, 4}, {&chooser, 0}}));
  EXPECT_EQ(owner.spoolerEvents, 2);  // the window still gets them
}

TEST_F(ChooserTest, HidingTheOwnerChoosesNothing) {
  owner.show();
  chooser.SetPrinterName("Office Laser");
  world.printer->SetPrinterIndex(2);
  log.Watch(chooser);
  owner.hide();
  EXPECT_EQ(world.printer->PrinterIndex(), 2);
  EXPECT_TRUE(log.names.isEmpty());
}

TEST_F(ChooserTest, LinkedComboBoxesShowPapersAndBins) {
  TakeDefaultPrinter();
  chooser.SetPrinterName("Office Laser");
  settings.SetPaperSize("Legal");
  settings.SetBinSource("Tray 1");
  QComboBox papers, bins;
  chooser.SetComboPaperSize(&papers);
  chooser.SetComboPaperSource(&bins);
  EXPECT_EQ(papers.count(), 4);
  EXPECT_EQ(papers.currentText(), "Legal");
  EXPECT_EQ(papers.currentData().value<TWordRef>().length, 3556);
  EXPECT_EQ(bins.count(), 0);  // filled at the next refresh
  chooser.SetPrinterName("Alpha_Raw");
  EXPECT_EQ(bins.count(), 1);
  EXPECT_EQ(papers.count(), 2);
}

TEST_F(ChooserTest, AFreedLinkedComboBoxClearsTheLink) {
  TakeDefaultPrinter();
  auto* papers = new QComboBox;
  auto* bins = new QComboBox;
  chooser.SetComboPaperSize(papers);
  chooser.SetComboPaperSource(bins);
  delete papers;
  delete bins;
  EXPECT_EQ(chooser.ComboPaperSize(), nullptr);
  EXPECT_EQ(chooser.ComboPaperSource(), nullptr);
  log.Watch(chooser);
  chooser.SetPrinterName("Office Laser");  // a refresh with nothing linked
  ASSERT_GE(log.names.size(), 5);
  EXPECT_EQ(log.names.mid(log.names.size() - 5),
            QStringList({"Bin", "Paper", "Printer", "Paper", "Bin"}));
}

TEST_F(ChooserTest, LoadingAppliesStoredValuesAfterTheLoad) {
  FixedPrinters fresh{{"Alpha_Raw", "Office Laser"}, 0, Devices()};
  TPrinterDefinition loaded{*fresh.printer, nullptr};
  EventLog heard;
  heard.Watch(loaded);
  loaded.BeginLoad();
  loaded.SetPrinterName("Office Laser");
  loaded.PrinterSettings()->SetPaperSize("Legal");
  loaded.PrinterSettings()->SetBinSource("Manual");
  loaded.PrinterSettings()->SetCopies(3);
  heard.Clear();
  EXPECT_NE(fresh.CurrentDevMode().dmCopies, 3);  // nothing is written while loading
  loaded.Loaded();
  EXPECT_EQ(heard.names, QStringList({"Bin", "Paper", "Printer", "Paper", "Bin"}));
  EXPECT_EQ(loaded.currentText(), "Office Laser");
  EXPECT_EQ(loaded.PrinterSettings()->PaperSize(), "Legal");
  EXPECT_EQ(loaded.PrinterSettings()->BinSource(), "Manual Feed");
  const TDevMode mode = fresh.CurrentDevMode();
  EXPECT_EQ(mode.dmPaperSize, DMPAPER_LEGAL);
  EXPECT_EQ(mode.dmDefaultSource, DMBIN_MANUAL);
  EXPECT_EQ(mode.dmCopies, 3);
}

// A driver that reports no papers and no bins: writes find nothing to choose.
TEST(PrinterDefinitionLists, WithEmptyListsPaperAndBinWritesChangeNothing) {
  FixedPrinters world{{"Bare"}, 0, {}};
  TPrinterDefinition chooser{*world.printer, nullptr};
  chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
  EventLog log;
  log.Watch(chooser);
  const TDevMode before = world.CurrentDevMode();
  chooser.PrinterSettings()->SetPaperSize("A4");
  chooser.PrinterSettings()->SetBinSource("Manual");
  EXPECT_TRUE(log.names.isEmpty());
  EXPECT_EQ(chooser.PrinterSettings()->PaperSize(), "");
  EXPECT_EQ(chooser.PrinterSettings()->BinSource(), "");
  EXPECT_EQ(world.CurrentDevMode().dmPaperSize, before.dmPaperSize);
  EXPECT_EQ(world.CurrentDevMode().dmDefaultSource, before.dmDefaultSource);
}

TEST(PrinterDefinitionHook, AnMdiParentsClientAreaIsHooked) {
  FixedPrinters world{{"Alpha_Raw"}, 0, Devices()};
  QMainWindow form;
  auto* area = new QMdiArea;
  form.setCentralWidget(area);
  TPrinterDefinition chooser{*world.printer, &form};
  EXPECT_EQ(chooser.HookedWindow(), area);
  QWidget plain;
  TPrinterDefinition other{*world.printer, &plain};
  EXPECT_EQ(other.HookedWindow(), &plain);
}

struct FailureCase {
  const char* what;
  std::vector<std::string> names;
  int defaultIndex;
  std::optional<std::string> listError;
  QString message;
  int listed;  // entries in the chooser
};

// The window must still open: the chooser keeps the error and chooses
// nothing, however it is asked to; without printers or a print server it
// stays empty, with printers but no default printer it lists them.
TEST(PrinterDefinitionFailure, WithoutAPrinterTheChooserChoosesNothingAndKeepsTheError) {
  const FailureCase cases[] = {
      {"no printers", {}, -1, std::nullopt, "There is no default printer currently selected", 0},
      {"no default printer",
       {"Alpha_Raw", "Office Laser"},
       -1,
       std::nullopt,
       "There is no default printer currently selected",
       2},
      {"no print server",
       {},
       -1,
       "Cannot reach the print server /run/cups.sock: No such file",
       "Cannot reach the print server /run/cups.sock: No such file",
       0},
  };
  for (const FailureCase& c : cases) {
    FixedPrinters world{c.names, c.defaultIndex, Devices()};
    world.list.listError = c.listError;
    OwnerWindow owner;
    TPrinterDefinition chooser{*world.printer, &owner};
    ASSERT_TRUE(chooser.PrinterError().has_value()) << c.what;
    owner.show();
    chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
    chooser.SetUseWinDefaults({});
    chooser.SetPrinterName("Alpha_Raw");
    chooser.PrinterSettings()->SetPaperSize("A4");
    chooser.Loaded();
    chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
    chooser.SetUseWinDefaults({});
    owner.hide();
    owner.show();
    EXPECT_EQ(chooser.count(), c.listed) << c.what;
    EXPECT_EQ(chooser.currentIndex(), -1) << c.what;
    EXPECT_EQ(chooser.PrinterName(), "") << c.what;
    ASSERT_TRUE(chooser.PrinterError().has_value()) << c.what;
    EXPECT_EQ(QString::fromStdString(chooser.PrinterError()->what()), c.message) << c.what;
    EXPECT_EQ(chooser.PrinterError()->TypeName(), kEPrinter) << c.what;
  }
}

// With printers but no default printer, the user's pick chooses a printer
// and clears the error; later returns to the default printer (which there
// is none of) and showings of the owner keep the pick.
TEST(PrinterDefinitionFailure, WithoutADefaultTheUsersPickChooses) {
  FixedPrinters world{{"Alpha_Raw", "Office Laser", "Wide Plotter"}, -1, Devices()};
  OwnerWindow owner;
  TPrinterDefinition chooser{*world.printer, &owner};
  chooser.BeginLoad();
  chooser.Loaded();
  owner.show();
  ASSERT_EQ(chooser.count(), 3);
  ASSERT_EQ(chooser.currentIndex(), -1);
  ASSERT_TRUE(chooser.PrinterError().has_value());
  EventLog log;
  log.Watch(chooser);

  chooser.setCurrentIndex(1);
  emit chooser.activated(1);
  EXPECT_EQ(chooser.currentIndex(), 1);
  EXPECT_EQ(chooser.PrinterName(), "Office Laser");
  EXPECT_FALSE(chooser.PrinterError().has_value());
  EXPECT_TRUE(log.names.contains("Printer"));

  chooser.SetUseWinDefaults({TUseWinDefs::DefaultPrinter});
  chooser.SetUseWinDefaults({});
  owner.hide();
  owner.show();
  EXPECT_EQ(chooser.currentIndex(), 1);
  EXPECT_EQ(chooser.PrinterName(), "Office Laser");
  EXPECT_FALSE(chooser.PrinterError().has_value());
}

}  // namespace
}  // namespace vorn
