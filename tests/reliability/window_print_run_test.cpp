// Failure injection over the window program's print run of three files: the
// spooler refuses every write of the run in turn, or a file fails at every
// read in turn. Each time the error box shows the engine's message, nothing
// more is sent (the rest of the list is not printed), the status label is
// empty, the file is closed, the job abandoned, and the next run prints the
// whole list.
#include <gtest/gtest.h>

#include <QLabel>

#include "engine/job/uprnraw.h"
#include "tests/window/support/form_rig.h"
#include "window/status/information_label.h"
#include "window/status/simple_label.h"

namespace vorn {
namespace {

using Writes = std::vector<std::string>;

class WindowPrintRun : public ::testing::Test {
 protected:
  void SetUp() override {
    rig.files.chunkSize = 1;  // read N is byte N
    for (std::size_t i = 0; i < std::size(kPaths); ++i)
      rig.files.files[kPaths[i]].bytes = kTexts[i];
    form = &rig.Open();
    rig.Add({kPaths[0], kPaths[1], kPaths[2]});
    Print();
    good = rig.spooler.writes;
    ASSERT_TRUE(rig.answerer.boxes.empty());
    ASSERT_EQ(rig.spooler.completedDocuments, 3);
  }

  void Print() {
    rig.spooler.Reset();
    rig.answerer.boxes.clear();
    form->actPrint->trigger();
  }

  // After a failed run: one error box with message, nothing sent after the
  // failure, the label empty, everything released; then the whole list
  // prints again.
  void ExpectFailedRun(const std::string& message, std::size_t listing,
                       const std::string& context) {
    ASSERT_EQ(rig.answerer.boxes.size(), 1u) << context;
    EXPECT_EQ(rig.answerer.boxes[0].text.toStdString(), message + ".") << context;
    EXPECT_EQ(rig.spooler.completedDocuments, static_cast<int>(listing)) << context;
    EXPECT_EQ(rig.spooler.abandoned, 1) << context;
    EXPECT_TRUE(std::equal(rig.spooler.writes.begin(), rig.spooler.writes.end(), good.begin()))
        << context;
    EXPECT_EQ(form->statMainInfoMessage2->text(), "") << context;
    EXPECT_FALSE(UPrnRaw::JobOpen()) << context;
    EXPECT_EQ(rig.files.openReaders, 0) << context;
  }

  void ExpectWholeRunAgain(const std::string& context) {
    Print();
    EXPECT_TRUE(rig.answerer.boxes.empty()) << context;
    EXPECT_EQ(rig.spooler.writes, good) << "the run after " << context;
  }

  static constexpr const char* kPaths[] = {"/home/u/first.txt", "/home/u/second.c",
                                           "/home/u/third.ini"};
  static constexpr const char* kTexts[] = {"first\r\n", "second\tline\r\nmore\n", "3rd"};

  testing::FormRig rig;
  TfrmMain* form = nullptr;
  Writes good;
};

TEST_F(WindowPrintRun, RefusedAtEveryWriteOfTheRun) {
  // Where each listing's writes end, to know which listing a write belongs to.
  std::vector<std::size_t> ends;
  for (std::size_t i = 0; i < good.size(); ++i)
    if (i + 1 == good.size() || good[i + 1] ==
                                    "\x1b"
                                    "E")
      ends.push_back(i + 1);
  ASSERT_EQ(ends.size(), 3u);
  for (std::size_t n = 1; n <= good.size(); ++n) {
    const std::string context = "write " + std::to_string(n);
    rig.spooler.Reset();
    rig.answerer.boxes.clear();
    rig.spooler.failAtWrite = static_cast<int>(n);
    form->actPrint->trigger();
    const auto listing =
        static_cast<std::size_t>(std::upper_bound(ends.begin(), ends.end(), n - 1) - ends.begin());
    ExpectFailedRun("WritePrinter() API failed @ WriteData", listing, context);
    EXPECT_EQ(rig.spooler.writes.size(), n - 1) << context;
    if (::testing::Test::HasFailure()) return;
  }
  ExpectWholeRunAgain("the last refused write");
}

TEST_F(WindowPrintRun, FailedAtEveryReadOfEveryFile) {
  for (std::size_t file = 0; file < std::size(kPaths); ++file) {
    const std::size_t size = std::string(kTexts[file]).size();
    for (std::size_t n = 0; n <= size; ++n) {
      const std::string context = std::string(kPaths[file]) + " read " + std::to_string(n);
      rig.files.files[kPaths[file]].failAfter = n;
      Print();
      ExpectFailedRun(std::string("Cannot read ") + kPaths[file] + ": Input/output error", file,
                      context);
      rig.files.files[kPaths[file]].failAfter.reset();
      if (::testing::Test::HasFailure()) return;
    }
  }
  ExpectWholeRunAgain("the read failures");
}

}  // namespace
}  // namespace vorn
