// The form's print run on its own, without widgets or an application
// object: the listings it sends in the order given, the caption around each,
// the failure that ends a run, the chooser's error when no printer is
// chosen, and the characters lost over a run.
#include "window/form/print_run.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/text/text_encoding.h"
#include "tests/reliability/engine_harness.h"
#include "tests/support/error_of.h"
#include "tests/support/fakes.h"
#include "tests/support/recording_spooler.h"
#include "tests/window/support/qt_printers.h"

namespace vorn {
namespace {

// The panel as the form starts: compressed Courier, portrait, on the
// printer at printerIndex.
PrintRunSettings StartSettings(int printerIndex = 1) {
  PrintRunSettings settings;
  settings.options.Variant = ListingVariant::Window;
  settings.options.PrinterIndex = printerIndex;
  FillLayoutFromTable(settings.options.Compressed, settings.options.Landscape, settings.layout);
  return settings;
}

// Fixed printers, the recording spooler, a fixed clock, files in memory,
// and the captions the run showed.
class RunRig {
 public:
  PrintRun Run(PrintRunSettings settings = StartSettings()) {
    return PrintRun(ListingPlatform{printers, spooler, clock, files, nullptr}, std::move(settings),
                    [this](const QString& caption) { captions.append(caption); });
  }

  std::string Expected(const std::string& path, const ListingOptions& options) {
    return reference::ExpectedJob(files.files[path].bytes, options, path,
                                  reference::MomentOf(clock));
  }

  int Documents() const {
    return static_cast<int>(
        std::count_if(spooler.calls.begin(), spooler.calls.end(),
                      [](const std::string& c) { return c.starts_with("StartDoc"); }));
  }

  testing::FixedPrinterList printers{{"Alpha_Raw", "Office Laser"}, 1};
  testing::RecordingSpooler spooler;
  testing::FixedClock clock{2026, 12, 15, 17, 4};
  testing::MemoryFileOpener files;
  QStringList captions;
};

TEST(PrintRun, FilesPrintInTheOrderGivenEachNamedWhileItPrints) {
  RunRig rig;
  rig.files.files["/d/one.txt"].bytes = "one\r\n";
  rig.files.files["C:\\work\\two.bat"].bytes = "two\r\n";
  rig.files.files["/x/three:file.ini"].bytes = "three\r\n";
  const ListingReport report =
      rig.Run().PrintAll({"/d/one.txt", "/x/three:file.ini", "C:\\work\\two.bat"});

  const ListingOptions options = StartSettings().options;
  EXPECT_EQ(rig.spooler.Bytes(), rig.Expected("/d/one.txt", options) +
                                     rig.Expected("/x/three:file.ini", options) +
                                     rig.Expected("C:\\work\\two.bat", options));
  EXPECT_EQ(rig.spooler.completedDocuments, 3);
  EXPECT_EQ(rig.spooler.printerName, "Office Laser");
  EXPECT_EQ(rig.captions, QStringList({"Printing one.txt", "", "Printing three:file.ini", "",
                                       "Printing two.bat", ""}));
  EXPECT_EQ(report.unprintable, 0u);
}

TEST(PrintRun, AnEmptyRunSendsAndShowsNothing) {
  RunRig rig;
  const ListingReport report = rig.Run().PrintAll({});
  EXPECT_TRUE(rig.spooler.calls.empty());
  EXPECT_TRUE(rig.captions.isEmpty());
  EXPECT_EQ(report.unprintable, 0u);
}

TEST(PrintRun, SendAsGoesWithEveryListing) {
  for (const SendAs sendAs : {SendAs::kAutomatic, SendAs::kPcl, SendAs::kPdf}) {
    SCOPED_TRACE(static_cast<int>(sendAs));
    RunRig rig;
    rig.files.files["/d/a.txt"].bytes = "line one\r\n";
    PrintRunSettings settings = StartSettings();
    settings.sendAs = sendAs;
    rig.Run(settings).PrintAll({"/d/a.txt", "/d/a.txt"});
    EXPECT_EQ(rig.spooler.documentFormats,
              (std::vector<DocumentFormat>{{sendAs, {}, {}}, {sendAs, {}, {}}}));
    const std::string listing = rig.Expected("/d/a.txt", settings.options);
    EXPECT_EQ(rig.spooler.Bytes(), listing + listing);
  }
}

// The second of three cannot be opened: its job is started and abandoned,
// the third is never started, and the caption is empty after the failure.
TEST(PrintRun, TheFirstFailureEndsTheRunAndEmptiesTheCaption) {
  RunRig rig;
  rig.files.files["C:\\work\\first.txt"].bytes = "first\r\n";
  rig.files.files["/home/u/second.bat"].openError = "Permission denied";
  rig.files.files["/x/third:file.ini"].bytes = "third\r\n";
  PrintRun run = rig.Run();
  EXPECT_EQ(testing::ErrorOf(
                [&] {
                  run.PrintAll({"C:\\work\\first.txt", "/home/u/second.bat", "/x/third:file.ini"});
                },
                kEInOutError),
            "Cannot open /home/u/second.bat: Permission denied");
  EXPECT_EQ(rig.captions, QStringList({"Printing first.txt", "", "Printing second.bat", ""}));
  EXPECT_EQ(rig.spooler.completedDocuments, 1);
  EXPECT_EQ(rig.Documents(), 2);
  EXPECT_EQ(rig.spooler.abandoned, 1);
  EXPECT_EQ(rig.spooler.Bytes().find("third"), std::string::npos);

  // Once the file is readable the same run prints all three.
  rig.files.files["/home/u/second.bat"].openError.reset();
  rig.captions.clear();
  run.PrintAll({"C:\\work\\first.txt", "/home/u/second.bat", "/x/third:file.ini"});
  EXPECT_EQ(rig.captions, QStringList({"Printing first.txt", "", "Printing second.bat", "",
                                       "Printing third:file.ini", ""}));
}

// Without a chosen printer the chooser's reason is the error of each
// listing, raised before anything is shown or sent; a chosen printer prints
// whatever the chooser said before.
TEST(PrintRun, WithoutAPrinterTheChoosersErrorIsTheRunsError) {
  const VornError noDefault(kEPrinter, "There is no default printer currently selected");
  {
    RunRig rig;
    rig.files.files["/d/a.txt"].bytes = "a\r\n";
    PrintRunSettings settings = StartSettings(-1);
    settings.printerError = noDefault;
    PrintRun run = rig.Run(settings);
    EXPECT_EQ(testing::ErrorOf([&] { run.PrintAll({"/d/a.txt"}); }, kEPrinter),
              "There is no default printer currently selected");
    EXPECT_EQ(testing::ErrorOf([&] { run.PrintFile("/d/a.txt"); }, kEPrinter),
              "There is no default printer currently selected");
    EXPECT_TRUE(rig.spooler.calls.empty());
    EXPECT_TRUE(rig.captions.isEmpty());
    EXPECT_NO_THROW(run.PrintAll({}));
  }
  RunRig rig;
  rig.files.files["/d/a.txt"].bytes = "a\r\n";
  PrintRunSettings settings = StartSettings(0);
  settings.printerError = noDefault;
  rig.Run(settings).PrintAll({"/d/a.txt"});
  EXPECT_EQ(rig.spooler.printerName, "Alpha_Raw");
  EXPECT_EQ(rig.spooler.completedDocuments, 1);
}

// Read as UTF-8, the three signs (of no script) have no place in either
// symbol set, nor a Latin form: the run's report counts the characters of all its
// files, one listing's only its own.
TEST(PrintRun, TheReportCountsWhatTheWholeRunLost) {
  struct Case {
    bool ibm;
    SymbolSet symbolSet;
  };
  for (const Case& c : {Case{true, SymbolSet::Pc8}, Case{false, SymbolSet::Roman8}}) {
    SCOPED_TRACE(c.ibm ? "IBM" : "No IBM");
    RunRig rig;
    rig.files.files["/a.txt"].bytes = "\u2620\n";
    rig.files.files["/b.txt"].bytes = "ok\n";
    rig.files.files["/c.txt"].bytes = "\u2622\u2623\n";
    PrintRunSettings settings = StartSettings();
    settings.options.IbmSymbolSet = c.ibm;
    settings.options.Encoding = EncodingChoice{false, {TextEncoding::Kind::Utf8, {}}};
    PrintRun run = rig.Run(settings);
    const ListingReport whole = run.PrintAll({"/a.txt", "/b.txt", "/c.txt"});
    EXPECT_EQ(whole.unprintable, 3u);
    EXPECT_EQ(whole.symbolSet, c.symbolSet);
    const ListingReport one = run.PrintFile("/c.txt");
    EXPECT_EQ(one.unprintable, 2u);
    EXPECT_EQ(one.symbolSet, c.symbolSet);
    EXPECT_EQ(rig.spooler.completedDocuments, 4);
  }
}

}  // namespace
}  // namespace vorn
