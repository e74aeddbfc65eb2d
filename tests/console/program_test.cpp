// The console program's run in-process: the order of its lines, its exit
// status, the switches' effect on the listing, the default printer that may
// be missing, the error report, and print to file.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "tests/console/console_rig.h"
#include "tests/console/usage_text.h"

namespace vorn::console {
namespace {

using vorn::testing::ConsoleRig;
using vorn::testing::kBanner;
using vorn::testing::kUsageText;
using vorn::testing::MaskAddress;
using vorn::testing::ReadWholeFile;

// "{dir}" in an expected text stands for the scratch directory.
std::string Expand(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

// The names in a directory, sorted, each followed by a blank.
std::string Entries(const std::string& directory) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.insert(entry.path().filename().string());
  std::string listing;
  for (const std::string& name : names) listing += name + " ";
  return listing;
}

std::string Describe(const Parameters& parameters) {
  std::string text;
  for (const std::string& p : parameters) text += "[" + p + "]";
  return text;
}

struct RunCase {
  Parameters parameters;
  std::string input;
  std::string out;  // after the banner
  int status;
  bool prints;  // a listing reached the printer
};

void PrintTo(const RunCase& c, std::ostream* os) { *os << Describe(c.parameters); }

class RunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(RunTest, WritesItsLinesInOrderAndEndsWithTheStatus) {
  ConsoleRig rig;
  rig.dir.Write("cwd/hello.txt", "Hello\r\nworld\r\n");
  rig.dir.Write("cwd/My File.txt", "blanks\n");
  const RunCase& c = GetParam();
  vorn::testing::ConsoleResult result = rig.Run(c.parameters, c.input);
  EXPECT_EQ(MaskAddress(result.out), kBanner + Expand(c.out, rig.dir.Path()));
  EXPECT_EQ(result.status, c.status);
  EXPECT_EQ(rig.spooler.completedDocuments, c.prints ? 1 : 0);
  EXPECT_EQ(rig.spooler.calls.empty(), !c.prints);
}

const std::string kOnAlpha = "Printing on Alpha_Raw, printer number 0\r\n";

// The report of /p: values that choose no printer, as the terminal shows them.
std::string NoPrinterReport(const std::string& values) {
  return "Exception EPrinter in module VornPrint at ########.\r\nNo printer is named or numbered " +
         values + "; VornPrint /listprinters lists the printers.\r\n\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, RunTest,
    ::testing::Values(
        RunCase{{},
                "",
                kOnAlpha + "Enter filename: filename: \r\nCannot locate . Sorry.\r\n",
                0,
                false},
        RunCase{
            {},
            "My File.txt\n",
            kOnAlpha + "Enter filename: filename: My File.txt\r\nFound: {dir}/cwd/My File.txt\r\n",
            0,
            true},
        RunCase{{"/f:hello.txt"},
                "",
                kOnAlpha + "filename: hello.txt\r\nFound: {dir}/cwd/hello.txt\r\n",
                0,
                true},
        RunCase{{"/f:My File.txt", "/f:hello.txt"},
                "",
                kOnAlpha + "filename: My File.txt\r\nFound: {dir}/cwd/My File.txt\r\n",
                0,
                true},
        RunCase{{"/f:HELLO.TXT"},
                "",
                kOnAlpha + "filename: HELLO.TXT\r\nCannot locate HELLO.TXT. Sorry.\r\n",
                0,
                false},
        RunCase{{"/f:"},
                "hello.txt\n",
                kOnAlpha + "filename: \r\nCannot locate . Sorry.\r\n",
                0,
                false},
        RunCase{{"/listprinters", "/help", "/f:hello.txt"},
                "",
                "Legal printers are as follows:\r\n\t0\tAlpha_Raw\r\n\t1\tOffice_Laser\r\n"
                "\t2\tPlotter_Raw\r\n\t3\tReject_Raw\r\n",
                0,
                false},
        RunCase{{"-LISTPRINTERS"},
                "",
                "Legal printers are as follows:\r\n\t0\tAlpha_Raw\r\n\t1\tOffice_Laser\r\n"
                "\t2\tPlotter_Raw\r\n\t3\tReject_Raw\r\n",
                0,
                false},
        RunCase{{"/help", "/f:hello.txt"}, "", kUsageText, 0, false},
        RunCase{{"/H"}, "", kUsageText, 0, false}, RunCase{{"-h"}, "", kUsageText, 0, false},
        RunCase{{"/-h"}, "", kUsageText, 0, false}, RunCase{{"--HELP"}, "", kUsageText, 0, false},
        RunCase{{"-Help"}, "", kUsageText, 0, false},
        RunCase{{"/p:LASER", "/f:missing"},
                "",
                "Printing on Office_Laser, printer number 1\r\nfilename: missing\r\n"
                "Cannot locate missing. Sorry.\r\n",
                0,
                false},
        RunCase{{"/p:7", "/p:", "/f:missing"}, "", NoPrinterReport("7"), 1, false},
        RunCase{{"/p:4", "/f:missing"},
                "",  // as many as there are printers: no index
                NoPrinterReport("4"),
                1,
                false},
        RunCase{
            {"/p:nosuch", "/p:99", "/f:hello.txt"}, "", NoPrinterReport("nosuch or 99"), 1, false},
        RunCase{{"/p:\x1b]0;x\a", "/f:hello.txt"}, "", NoPrinterReport("?]0;x?"), 1, false},
        RunCase{{"/p:3", "/f:missing"},
                "",
                "Printing on Reject_Raw, printer number 3\r\nfilename: missing\r\n"
                "Cannot locate missing. Sorry.\r\n",
                0,
                false},
        RunCase{{"/p:x", "/p:2", "/f:missing", "/unknown", "plain"},
                "",
                "Printing on Plotter_Raw, printer number 2\r\nfilename: missing\r\n"
                "Cannot locate missing. Sorry.\r\n",
                0,
                false}));

// Each switch and the options it must give the listing.
struct SwitchCase {
  Parameters switches;
  std::function<void(ListingOptions&)> expect;
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << Describe(c.switches); }

class SwitchTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchTest, GivesTheListingItsOptions) {
  ConsoleRig rig;
  const std::string path = rig.dir.Write("cwd/text.c", std::string(300, 'x') + "\n\tint i;\n");
  Parameters parameters = GetParam().switches;
  parameters.push_back("/f:text.c");
  ASSERT_EQ(rig.Run(parameters).status, 0);
  ListingOptions expected;
  expected.Variant = ListingVariant::Console;
  GetParam().expect(expected);
  EXPECT_EQ(rig.spooler.Bytes(), rig.ExpectedListing(path, expected));
}

void Defaults(ListingOptions&) {}

INSTANTIATE_TEST_SUITE_P(
    Switches, SwitchTest,
    ::testing::Values(SwitchCase{{}, Defaults},
                      SwitchCase{{"/land"}, [](ListingOptions& o) { o.Landscape = true; }},
                      SwitchCase{{"/LAND"}, [](ListingOptions& o) { o.Landscape = true; }},
                      SwitchCase{{"-Land"}, [](ListingOptions& o) { o.Landscape = true; }},
                      SwitchCase{{"/landscape"}, Defaults}, SwitchCase{{"--land"}, Defaults},
                      SwitchCase{{"land"}, Defaults},
                      SwitchCase{{"/FULL"}, [](ListingOptions& o) { o.Compressed = false; }},
                      SwitchCase{{"-noIBM"}, [](ListingOptions& o) { o.IbmSymbolSet = false; }},
                      SwitchCase{{"/6DPI"}, [](ListingOptions& o) { o.LinesPerInch = 6; }},
                      SwitchCase{{"/6lpi"}, Defaults},
                      SwitchCase{{"/Lines"}, [](ListingOptions& o) { o.BarHeight = 1; }},
                      SwitchCase{{"-COLOR"}, [](ListingOptions& o) { o.Color = true; }},
                      SwitchCase{{"/color", "/lines", "/6dpi", "/noibm", "/full", "/land", "/land"},
                                 testing::EverySwitchOn}));

TEST(NoDefaultPrinter, OnlyARunThatNeedsAPrinterAndChoosesNoneFails) {
  struct Case {
    Parameters parameters;
    std::string out;
    int status;
  };
  const std::string report =
      "Exception EPrinter in module VornPrint at ########.\r\n"
      "There is no default printer currently selected.\r\n\r\n";
  const Case cases[] = {
      {{"/f:hello.txt"}, report, 1},
      {{"/p:plotter", "/f:missing"},
       "Exception EPrinter in module VornPrint at ########.\r\nNo printer is named or numbered "
       "plotter; VornPrint /listprinters lists the printers.\r\n\r\n",
       1},
      {{"/p:", "/f:missing"}, report, 1},  // an empty value chooses nothing
      {{"/p:x", "/p:0", "/f:missing"},
       kOnAlpha + "filename: missing\r\nCannot locate missing. Sorry.\r\n",
       0},
      {{"/listprinters"},
       "Legal printers are as follows:\r\n\t0\tAlpha_Raw\r\n\t1\tOffice_Laser\r\n",
       0},
      {{"/help"}, kUsageText, 0},
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    rig.printers.names = {"Alpha_Raw", "Office_Laser"};
    rig.printers.defaultIndex = -1;
    rig.dir.Write("cwd/hello.txt", "Hello\n");
    vorn::testing::ConsoleResult result = rig.Run(c.parameters);
    EXPECT_EQ(MaskAddress(result.out), kBanner + c.out);
    EXPECT_EQ(result.status, c.status);
    EXPECT_TRUE(rig.spooler.calls.empty());
  }
}

TEST(NoDefaultPrinter, AnUnreachableServerIsReportedWithItsOwnMessage) {
  const std::string reason = "Cannot reach the print server localhost:9: Connection refused";
  struct Case {
    Parameters parameters;
    std::string out;
    int status;
  };
  const std::string report =
      "Exception EPrinter in module VornPrint at ########.\r\n" + reason + ".\r\n\r\n";
  const Case cases[] = {
      {{"/p:1", "/f:hello.txt"}, report, 1},
      {{"/listprinters"}, report, 1},
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    rig.printers.names.clear();
    rig.printers.listError = reason;
    rig.dir.Write("cwd/hello.txt", "Hello\n");
    vorn::testing::ConsoleResult result = rig.Run(c.parameters);
    EXPECT_EQ(MaskAddress(result.out), kBanner + c.out);
    EXPECT_EQ(result.status, c.status);
  }
}

TEST(ErrorReport, FollowsTheFoundLineWhenTheListingFails) {
  struct Case {
    std::string name;
    std::function<void(ConsoleRig&, const std::string& path)> arrange;
    std::string report;
  };
  vorn::testing::MemoryFileOpener unreadable;
  const Case cases[] = {
      {"unknown printer",
       [](ConsoleRig& rig, const std::string&) { rig.spooler.knownPrinters = {"Elsewhere"}; },
       "Exception Exception in module VornPrint at ########.\r\n"
       "OpenPrinter()=False @ StartJob with PrinterName:'Alpha_Raw'.\r\n\r\n"},
      {"unreadable file",
       [&unreadable](ConsoleRig& rig, const std::string& path) {
         unreadable.files[path].openError = "Permission denied";
         rig.files = &unreadable;
       },
       "Exception EInOutError in module VornPrint at ########.\r\n"
       "Cannot open {dir}/cwd/hello.txt: Permission denied.\r\n\r\n"},
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    const std::string path = rig.dir.Write("cwd/hello.txt", "Hello\n");
    c.arrange(rig, path);
    vorn::testing::ConsoleResult result = rig.Run({"/f:hello.txt"});
    EXPECT_EQ(MaskAddress(result.out),
              kBanner + kOnAlpha +
                  Expand("filename: hello.txt\r\nFound: {dir}/cwd/hello.txt\r\n" + c.report,
                         rig.dir.Path()))
        << c.name;
    EXPECT_EQ(result.status, 1) << c.name;
    EXPECT_EQ(rig.spooler.completedDocuments, 0) << c.name;
  }
}

TEST(PrintToFile, WritesWhatThePrinterWouldGetWithoutAskingForPrinters) {
  const Parameters switchSets[] = {{}, {"/land", "/6dpi"}, {"/full", "/noibm", "/lines", "/color"}};
  for (const Parameters& switches : switchSets) {
    ConsoleRig rig;
    rig.printers.defaultIndex = -1;  // no printer needed at all
    const std::string input = rig.dir.Write("cwd/hello.txt", "Hello\r\n\tworld\r\n");
    const std::string output = rig.dir / "listing.pcl";
    Parameters parameters = switches;
    parameters.insert(parameters.end(), {"/p:1", "/f:hello.txt", "/O:" + output, "/o:ignored"});
    vorn::testing::ConsoleResult result = rig.Run(parameters);
    EXPECT_EQ(result.out, kBanner + "Printing to file " + output +
                              "\r\nfilename: hello.txt\r\nFound: " + input + "\r\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(rig.printerListReads, 0);
    EXPECT_TRUE(rig.spooler.calls.empty());

    // The same file on a printer: the header shows the same path, whose end
    // stands in full when a long path is cut to fit (80 columns).
    ConsoleRig printerRig;
    Parameters printed = switches;
    printed.push_back("/f:" + input);
    ASSERT_EQ(printerRig.Run(printed).status, 0);
    EXPECT_EQ(ReadWholeFile(output), printerRig.spooler.Bytes());
  }
}

TEST(PrintToFile, FailsWithoutLeavingAnythingBehind) {
  struct Case {
    std::string output;  // "{dir}" for the scratch directory
    std::string message;
  };
  const Case cases[] = {
      {"{dir}/cwd/hello.txt", "Output file is the input file: {dir}/cwd/hello.txt @ StartJob."},
      {"", "Cannot create : No such file or directory @ StartJob."},
      {"{dir}/absent/listing.pcl",
       "Cannot create {dir}/absent/listing.pcl: No such file or directory @ StartJob."},
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    rig.dir.Write("cwd/hello.txt", "Hello\n");
    const std::string output = Expand(c.output, rig.dir.Path());
    vorn::testing::ConsoleResult result = rig.Run({"/f:hello.txt", "/o:" + output});
    EXPECT_EQ(MaskAddress(result.out),
              kBanner + Expand("Printing to file " + c.output +
                                   "\r\nfilename: hello.txt\r\nFound: {dir}/cwd/hello.txt\r\n"
                                   "Exception Exception in module VornPrint at ########.\r\n" +
                                   c.message + "\r\n\r\n",
                               rig.dir.Path()));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(ReadWholeFile(rig.dir / "cwd/hello.txt"), "Hello\n");
    EXPECT_EQ(Entries(rig.dir.Path()) + "| " + Entries(rig.dir / "cwd"),
              "cwd path program | hello.txt ");
  }
}

TEST(PrintToFile, ReplacesAnExistingFileOnlyWithACompleteListing) {
  ConsoleRig rig;
  const std::string input = rig.dir.Write("cwd/hello.txt", "Hello\n");
  const std::string output = rig.dir.Write("old.pcl", "old listing");
  vorn::testing::MemoryFileOpener failing;
  failing.files[input] = {"Hello\n", std::nullopt, 3};
  rig.files = &failing;
  EXPECT_EQ(rig.Run({"/f:hello.txt", "/o:" + output}).status, 1);
  EXPECT_EQ(ReadWholeFile(output), "old listing");
  EXPECT_EQ(Entries(rig.dir.Path()), "cwd old.pcl path program ");

  rig.files = &rig.disk;
  EXPECT_EQ(rig.Run({"/f:hello.txt", "/o:" + output}).status, 0);
  EXPECT_EQ(ReadWholeFile(output), rig.ExpectedListing(input, ListingOptions{}));
}

}  // namespace
}  // namespace vorn::console
