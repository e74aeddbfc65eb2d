// The built VornPrint as a process against the test print server: exact
// standard output, exit status, and the bytes each loopback printer got.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "tests/console/console_rig.h"
#include "tests/console/usage_text.h"
#include "tests/console/vornprint_runner.h"
#include "tests/printserver/print_server.h"

namespace vorn::testing {
namespace {

using namespace std::chrono_literals;
using console::Parameters;

std::string Expand(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

void Defaults(ListingOptions&) {}

// One run: what it writes after the banner ("{dir}" the scratch directory),
// its exit status, and the queue that gets the listing of printedFile (none
// when empty) printed with the options.
struct ServerCase {
  std::string name;
  Parameters parameters;
  std::string input;
  std::string out;
  int status;
  std::string queue;
  std::string printedFile = "";
  std::function<void(ListingOptions&)> options = Defaults;
};

void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class PrintServerRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.Write("cwd/hello.txt", "Hello, printer\r\n\tindented\r\n" + std::string(200, '=') + "\n");
    dir.Write("cwd/My File.txt", "a name with blanks\n");
    dir.Write("cwd/with blanks/Quoted File.c", "int main(void) { return 0; }\n");
  }

  std::map<std::string, std::size_t> Counts() const {
    std::map<std::string, std::size_t> counts;
    for (const char* queue : kQueues) counts[queue] = server.ReceivedJobCount(queue);
    return counts;
  }

  // Runs the case and checks its output, its status and every queue.
  void Check(const ServerCase& c, const VornPrintCall& call) {
    const std::map<std::string, std::size_t> before = Counts();
    ChildResult result = RunVornPrintProgram(call, c.input);
    EXPECT_EQ(MaskAddress(result.out), kBanner + Expand(c.out, dir.Path()));
    EXPECT_EQ(result.status, c.status);
    if (!c.queue.empty()) {
      ASSERT_TRUE(server.WaitForJobCount(c.queue, before.at(c.queue) + 1, 30s)) << c.queue;
      ListingOptions options;
      options.Variant = ListingVariant::Console;
      c.options(options);
      EXPECT_EQ(server.ReceivedJobs(c.queue).back(), ExpectedListing(dir / c.printedFile, options));
    }
    for (const auto& [queue, count] : before)
      EXPECT_EQ(server.ReceivedJobCount(queue), count + (queue == c.queue ? 1 : 0)) << queue;
    EXPECT_TRUE(server.PendingJobs().empty());
  }

  static std::vector<int> JobIds(const std::vector<ServerJob>& jobs) {
    std::vector<int> ids;
    for (const ServerJob& job : jobs) ids.push_back(job.id);
    return ids;
  }

  void Check(const ServerCase& c) { Check(c, VornPrintCall{c.parameters, dir / "cwd"}); }

  TestPrintServer server = TestPrintServer::FromEnvironment();
  ScratchDir dir;
};

class DefaultServer : public PrintServerRun, public ::testing::WithParamInterface<ServerCase> {};

TEST_P(DefaultServer, PrintsWhereAndWhatTheCommandLineSays) { Check(GetParam()); }

const std::string kOnAlpha = "Printing on Alpha_Raw, printer number 0\r\n";
const std::string kOnLaser = "Printing on Office_Laser, printer number 1\r\n";
const std::string kHelloFound = "filename: hello.txt\r\nFound: {dir}/cwd/hello.txt\r\n";
const std::string kNoPrinter7 =
    "Exception EPrinter in module VornPrint at ########.\r\nNo printer is named or numbered 7; "
    "VornPrint /listprinters lists the printers.\r\n\r\n";

INSTANTIATE_TEST_SUITE_P(
    Runs, DefaultServer,
    ::testing::Values(
        ServerCase{
            "prompt answer with blanks",
            {},
            "My File.txt\n",
            kOnAlpha + "Enter filename: filename: My File.txt\r\nFound: {dir}/cwd/My File.txt\r\n",
            0,
            kAlphaRaw,
            "cwd/My File.txt"},
        ServerCase{"prompt at end of input",
                   {},
                   "",
                   kOnAlpha + "Enter filename: filename: \r\nCannot locate . Sorry.\r\n",
                   0,
                   ""},
        ServerCase{"listprinters before help",
                   {"/listprinters", "/help"},
                   "",
                   "Legal printers are as follows:\r\n\t0\tAlpha_Raw\r\n\t1\tOffice_Laser\r\n"
                   "\t2\tPlotter_Raw\r\n\t3\tReject_Raw\r\n",
                   0,
                   ""},
        ServerCase{"help before the file", {"/help", "/f:hello.txt"}, "", kUsageText, 0, ""},
        ServerCase{"help in any case", {"--HELP"}, "", kUsageText, 0, ""},
        ServerCase{"every switch in any case",
                   {"/LAND", "-Full", "/noIBM", "-6dpi", "/Lines", "/COLOR", "/f:hello.txt"},
                   "",
                   kOnAlpha + kHelloFound,
                   0,
                   kAlphaRaw,
                   "cwd/hello.txt",
                   EverySwitchOn},
        ServerCase{"land and 6dpi",
                   {"-land", "/6DPI", "/f:hello.txt"},
                   "",
                   kOnAlpha + kHelloFound,
                   0,
                   kAlphaRaw,
                   "cwd/hello.txt",
                   [](ListingOptions& o) {
                     o.Landscape = true;
                     o.LinesPerInch = 6;
                   }},
        ServerCase{"landscape and 6lpi do nothing",
                   {"/landscape", "/6lpi", "/f:hello.txt"},
                   "",
                   kOnAlpha + kHelloFound,
                   0,
                   kAlphaRaw,
                   "cwd/hello.txt"},
        ServerCase{"p:7 neither index nor name", {"/p:7", "/f:hello.txt"}, "", kNoPrinter7, 1, ""},
        ServerCase{"p:4 as many as there are printers",
                   {"/p:4", "/f:hello.txt"},
                   "",
                   "Exception EPrinter in module VornPrint at ########.\r\nNo printer is named or "
                   "numbered 4; VornPrint /listprinters lists the printers.\r\n\r\n",
                   1,
                   ""},
        ServerCase{"p:3 the last printer",
                   {"/p:3", "/f:absent.txt"},
                   "",
                   "Printing on Reject_Raw, printer number 3\r\nfilename: absent.txt\r\n"
                   "Cannot locate absent.txt. Sorry.\r\n",
                   0,
                   ""},
        ServerCase{"p:LASER by name",
                   {"/p:LASER", "/f:hello.txt"},
                   "",
                   kOnLaser + kHelloFound,
                   0,
                   kOfficeLaser,
                   "cwd/hello.txt"},
        ServerCase{"p:x then p:2",
                   {"/p:x", "/p:2", "/f:hello.txt"},
                   "",
                   "Printing on Plotter_Raw, printer number 2\r\n" + kHelloFound,
                   0,
                   kPlotterRaw,
                   "cwd/hello.txt"},
        ServerCase{"p:1 by index",
                   {"-P:1", "/f:hello.txt"},
                   "",
                   kOnLaser + kHelloFound,
                   0,
                   kOfficeLaser,
                   "cwd/hello.txt"},
        ServerCase{"p: empty",
                   {"/p:", "/f:hello.txt"},
                   "",
                   kOnAlpha + kHelloFound,
                   0,
                   kAlphaRaw,
                   "cwd/hello.txt"},
        ServerCase{"f: empty",
                   {"/f:"},
                   "ignored\n",
                   kOnAlpha + "filename: \r\nCannot locate . Sorry.\r\n",
                   0,
                   ""},
        ServerCase{"quoted path with blanks",
                   {"/f:with blanks/Quoted File.c"},
                   "",
                   kOnAlpha + "filename: with blanks/Quoted File.c\r\n"
                              "Found: {dir}/cwd/with blanks/Quoted File.c\r\n",
                   0,
                   kAlphaRaw,
                   "cwd/with blanks/Quoted File.c"},
        ServerCase{"not found",
                   {"/f:absent.txt"},
                   "",
                   kOnAlpha + "filename: absent.txt\r\nCannot locate absent.txt. Sorry.\r\n",
                   0,
                   ""},
        ServerCase{"output file is the input file",
                   {"/f:hello.txt", "/o:./hello.txt"},
                   "",
                   "Printing to file ./hello.txt\r\n" + kHelloFound +
                       "Exception Exception in module VornPrint at ########.\r\n"
                       "Output file is the input file: ./hello.txt @ StartJob.\r\n\r\n",
                   1,
                   ""}));

TEST_F(PrintServerRun, FindsAFileInTheProgramsDirectory) {
  // A copy of the program, with the file beside it and nowhere else.
  const std::string bin = dir.MakeDirectory("bin");
  std::filesystem::copy_file(BuiltVornPrint(), bin + "/VornPrint");
  dir.Write("bin/beside.txt", "next to the program\n");
  Check(ServerCase{"program's directory",
                   {"/f:beside.txt"},
                   "",
                   kOnAlpha + "filename: beside.txt\r\nFound: {dir}/bin/beside.txt\r\n",
                   0,
                   kAlphaRaw,
                   "bin/beside.txt"},
        VornPrintCall{{"/f:beside.txt"}, dir / "cwd", {}, bin + "/VornPrint"});
}

TEST_F(PrintServerRun, FindsAFileInAPathDirectory) {
  dir.Write("tools/on-path.txt", "found along PATH\n");
  Check(ServerCase{"PATH directory",
                   {"/f:on-path.txt"},
                   "",
                   kOnAlpha + "filename: on-path.txt\r\nFound: {dir}/tools/on-path.txt\r\n",
                   0,
                   kAlphaRaw,
                   "tools/on-path.txt"},
        VornPrintCall{{"/f:on-path.txt"},
                      dir / "cwd",
                      {"PATH=" + dir / "empty" + ":" + dir / "tools" + ":/usr/bin:/bin"}});
}

TEST_F(PrintServerRun, ReportsAnUnreadableFileAndLeavesNoJob) {
  const std::string secret = dir.Write("cwd/secret.txt", "not for you\n");
  ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
  ServerCase c{"unreadable",
               {"/f:secret.txt"},
               "",
               kOnAlpha +
                   "filename: secret.txt\r\nFound: {dir}/cwd/secret.txt\r\n"
                   "Exception EInOutError in module VornPrint at ########.\r\n"
                   "Cannot open {dir}/cwd/secret.txt: Permission denied.\r\n\r\n",
               1,
               ""};
  VornPrintCall call{c.parameters, dir / "cwd"};
  call.asUnprivilegedUser = true;
  Check(c, call);
}

// A raw queue of the test's own on the shared server, sorted after the
// server's queues so that their numbers stay; removed at the latest when the
// test ends. Its printer is never reached.
class TemporaryQueue {
 public:
  explicit TemporaryQueue(std::string name) : name_(std::move(name)) {
    added_ = Lpadmin({"-p", name_, "-v", "socket://127.0.0.1:9", "-E"}) == 0;
  }
  ~TemporaryQueue() { Remove(); }
  TemporaryQueue(const TemporaryQueue&) = delete;
  TemporaryQueue& operator=(const TemporaryQueue&) = delete;

  bool Added() const { return added_; }
  bool Remove() {
    if (added_) added_ = Lpadmin({"-x", name_}) != 0;
    return !added_;
  }

 private:
  static int Lpadmin(Parameters arguments) {
    arguments.insert(arguments.begin(), "/usr/sbin/lpadmin");
    return RunChild(ChildRun{arguments}).status;
  }

  std::string name_;
  bool added_ = false;
};

// A choice of no printer makes no job at all, not even one cancelled later.
TEST_F(PrintServerRun, AChoiceOfNoPrinterMakesNoJob) {
  const std::vector<int> before = JobIds(server.FinishedJobs());
  Check(ServerCase{"no such name, no such number",
                   {"/p:NoSuchPrinter", "/p:99", "/f:hello.txt"},
                   "",
                   "Exception EPrinter in module VornPrint at ########.\r\nNo printer is named or "
                   "numbered NoSuchPrinter or 99; VornPrint /listprinters lists the printers.\r\n"
                   "\r\n",
                   1,
                   ""});
  EXPECT_EQ(JobIds(server.FinishedJobs()), before);
}

TEST_F(PrintServerRun, ChoosesByADigitInTheNameWhenNoPrinterHasThatNumber) {
  TemporaryQueue room7("Room7_Raw");
  ASSERT_TRUE(room7.Added());
  Check(ServerCase{"p:7 by name",
                   {"/p:7", "/f:absent.txt"},
                   "",
                   "Printing on Room7_Raw, printer number 4\r\nfilename: absent.txt\r\n"
                   "Cannot locate absent.txt. Sorry.\r\n",
                   0,
                   ""});
}

TEST_F(PrintServerRun, ReportsAPrinterThatVanishedBeforeTheJob) {
  // Removed while the program waits at the prompt: the program still has it
  // in its list, the server no longer knows it.
  TemporaryQueue vanishing("Vanishing_Raw");
  ASSERT_TRUE(vanishing.Added());
  const std::map<std::string, std::size_t> before = Counts();
  Child process(FixedTimeRun(VornPrintCall{{"/p:vanish"}, dir / "cwd"}));
  process.ReadUntil("Enter filename: ");
  const bool removed = vanishing.Remove();
  process.Write("hello.txt\n");
  ChildResult result = process.Finish();
  ASSERT_TRUE(removed);
  EXPECT_EQ(MaskAddress(result.out),
            kBanner + Expand("Printing on Vanishing_Raw, printer number 4\r\nEnter filename: " +
                                 kHelloFound +
                                 "Exception Exception in module VornPrint at ########.\r\n"
                                 "OpenPrinter()=False @ StartJob with PrinterName:'Vanishing_Raw'."
                                 "\r\n\r\n",
                             dir.Path()));
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(Counts(), before);
  EXPECT_TRUE(server.PendingJobs().empty());
}

TEST_F(PrintServerRun, PrintsToAFileWhatThePrinterGets) {
  const Parameters switchSets[] = {{}, {"/land", "/lines", "/noibm"}, {"/full", "/6dpi", "/color"}};
  for (const Parameters& switches : switchSets) {
    Parameters printed = switches;
    printed.push_back("/f:hello.txt");
    const std::size_t before = server.ReceivedJobCount(kPlotterRaw);
    printed.push_back("/p:plotter");
    ASSERT_EQ(RunVornPrintProgram(VornPrintCall{printed, dir / "cwd"}).status, 0);
    ASSERT_TRUE(server.WaitForJobCount(kPlotterRaw, before + 1, 30s));

    Parameters toFile = switches;
    toFile.insert(toFile.end(), {"/f:hello.txt", "/o:listing.pcl", "/p:plotter"});
    ChildResult result = RunVornPrintProgram(VornPrintCall{toFile, dir / "cwd"});
    EXPECT_EQ(result.out,
              kBanner + Expand("Printing to file listing.pcl\r\n" + kHelloFound, dir.Path()));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(ReadWholeFile(dir / "cwd/listing.pcl"), server.ReceivedJobs(kPlotterRaw).back());
    EXPECT_EQ(server.ReceivedJobCount(kPlotterRaw), before + 1);
  }
}

}  // namespace
}  // namespace vorn::testing
