// The user's settings reach the job, as the print server keeps it: the
// destination's options (lpoptions, an instance's) as lp would send them,
// /copies:, /sides: and /pages: over them, and the file's name as the job's
// name; on a raw queue and on the driverless one, whose printer takes PDF.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "tests/console/console_rig.h"
#include "tests/console/vornprint_runner.h"
#include "tests/printserver/print_server.h"
#include "tests/support/pdf_reading.h"

namespace vorn::testing {
namespace {

using namespace std::chrono_literals;
using console::Parameters;

constexpr auto kJobTimeout = 60s;

class JobSettingsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    for (int line = 1; line <= 200; ++line) text += "line " + std::to_string(line) + "\n";
    dir.Write("three.txt", text);  // three pages
    std::filesystem::create_directories(dir / "home");
    std::filesystem::create_directories(dir / "etc");
  }

  // lpoptions' files go to the test's own directories, wherever it runs.
  std::vector<std::string> Environment() const {
    return {"HOME=" + dir / "home", "CUPS_SERVERROOT=" + dir / "etc"};
  }

  void LpOptions(const std::vector<std::string>& arguments) {
    ChildRun run;
    run.argv = {"/usr/bin/lpoptions"};
    run.argv.insert(run.argv.end(), arguments.begin(), arguments.end());
    run.environment = Environment();
    const ChildResult result = RunChild(run);
    ASSERT_EQ(result.status, 0) << result.err;
  }

  // Prints three.txt with the parameters; the attributes of the job it made,
  // once the queue's printer has it.
  std::map<std::string, std::string> Print(const Parameters& parameters, const char* queue) {
    const std::size_t before = server.ReceivedJobCount(queue);
    Parameters all = {"/f:three.txt"};
    all.insert(all.end(), parameters.begin(), parameters.end());
    const ChildResult result = RunVornPrintProgram(VornPrintCall{all, dir.Path(), Environment()});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_TRUE(server.WaitForJobCount(queue, before + 1, kJobTimeout));
    const std::vector<ServerJob> finished = server.FinishedJobs();
    if (finished.empty()) {
      ADD_FAILURE() << "no job";
      return {};
    }
    EXPECT_EQ(finished.back().queue, queue);
    EXPECT_EQ(finished.back().title, "three.txt");
    return server.JobAttributes(finished.back().id);
  }

  static std::string Of(const std::map<std::string, std::string>& attributes,
                        const std::string& name) {
    const auto found = attributes.find(name);
    return found == attributes.end() ? "(none)" : found->second;
  }

  TestPrintServer server = TestPrintServer::FromEnvironment();
  ScratchDir dir;
};

// What lpoptions set goes with the raw job, as lp -o raw sends it: the
// printer still gets the whole listing, byte for byte, once per copy; the
// switches override lpoptions, and /sides: and /pages: shape the bytes.
TEST_F(JobSettingsRun, LpOptionsAndSwitchesReachARawJob) {
  LpOptions({"-p", kPlotterRaw, "-o", "copies=2", "-o", "sides=two-sided-long-edge", "-o",
             "media=iso_a4_210x297mm", "-o", "page-ranges=1"});
  std::map<std::string, std::string> job = Print({"/p:plotter"}, kPlotterRaw);
  EXPECT_EQ(Of(job, "job-name"), "three.txt");
  EXPECT_EQ(Of(job, "copies"), "2");
  EXPECT_EQ(Of(job, "sides"), "two-sided-long-edge");
  EXPECT_EQ(Of(job, "media"), "iso_a4_210x297mm");
  EXPECT_EQ(Of(job, "page-ranges"), "1-1");
  ListingOptions options;
  options.Variant = ListingVariant::Console;
  const std::string listing = ExpectedListing(dir / "three.txt", options);
  // The socket backend sends a raw job's document once per copy.
  EXPECT_EQ(server.ReceivedJobs(kPlotterRaw).back(), listing + listing);

  job = Print({"/p:plotter", "/copies:3", "/sides:short", "/pages:2"}, kPlotterRaw);
  EXPECT_EQ(Of(job, "copies"), "3");
  EXPECT_EQ(Of(job, "sides"), "two-sided-short-edge");
  EXPECT_EQ(Of(job, "media"), "iso_a4_210x297mm");
  // The listing holds page 2 only: no page range is asked of the server.
  EXPECT_EQ(Of(job, "page-ranges"), "(none)");
  const std::string copies = server.ReceivedJobs(kPlotterRaw).back();
  ASSERT_EQ(copies.size() % 3, 0u);
  const std::string page2 = copies.substr(0, copies.size() / 3);
  EXPECT_EQ(copies, page2 + page2 + page2);
  EXPECT_TRUE(
      page2.starts_with("\x1b"
                        "E\x1b&l2S"))
      << page2.substr(0, 16);
  EXPECT_NE(page2.find("Page 2"), std::string::npos);
  EXPECT_EQ(page2.find("Page 1"), std::string::npos);
  EXPECT_EQ(page2.find("Page 3"), std::string::npos);
  EXPECT_EQ(page2.find(" 1: line 1\r\n"), std::string::npos);
}

// An instance's options are the instance's: copies=2 on Alpha_Raw/twocopies
// only.
TEST_F(JobSettingsRun, AnInstanceGivesItsOptions) {
  LpOptions({"-p", std::string(kAlphaRaw) + "/twocopies", "-o", "copies=2"});
  EXPECT_EQ(Of(Print({"/p:twocopies"}, kAlphaRaw), "copies"), "2");
  EXPECT_EQ(Of(Print({"/p:alpha_raw"}, kAlphaRaw), "copies"), "1");
}

// A PDF job asks the server for copies, sides and pages; the driverless
// printer gets a PDF of the chosen page.
TEST_F(JobSettingsRun, ThePdfJobAsksTheServer) {
  LpOptions({"-p", kEverywhere, "-o", "copies=4", "-o", "sides=two-sided-long-edge"});
  const std::map<std::string, std::string> job =
      Print({"/p:every", "/copies:2", "/sides:one", "/pages:2"}, kEverywhere);
  EXPECT_EQ(Of(job, "job-name"), "three.txt");
  EXPECT_EQ(Of(job, "copies"), "2");
  EXPECT_EQ(Of(job, "sides"), "one-sided");
  EXPECT_EQ(Of(job, "page-ranges"), "2-2");
  const PdfReading pdf = ReadPdf(server.ReceivedJobFiles(kEverywhere).back());
  EXPECT_TRUE(pdf.accepted);
  EXPECT_NE(pdf.text.find("Page 2"), std::string::npos) << pdf.text;
  EXPECT_EQ(pdf.text.find("Page 3"), std::string::npos) << pdf.text;
  EXPECT_EQ(pdf.title, "three.txt");
}

}  // namespace
}  // namespace vorn::testing
