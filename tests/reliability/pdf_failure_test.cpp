// A listing sent to a file as a PDF fails as a PCL listing does: a full
// device, a folder that takes no file, a file that fails to read. Each run
// ends with the error report and status 1, and leaves no half file: the old
// file is as it was, and nothing is added beside it.
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/reliability/console_harness.h"
#include "tests/support/scratch_dir.h"

namespace vorn::reliability {
namespace {

namespace fs = std::filesystem;

struct FailureCase {
  std::string name;
  std::vector<std::string> parameters;
  std::string output, file, fullPath;  // as the lines up to "Found: " show them
  std::string type, message;
  // Run under "sh -c script" with "$@" the program's command line, in a
  // mount namespace of its own; empty: the program itself.
  std::string script = "";
};

// Every entry below dir with the content of its files: what "nothing
// changed" compares.
std::string Contents(const std::string& dir) {
  std::vector<std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(dir))
    entries.push_back(entry.path().string().substr(dir.size()) + "=" +
                      (entry.is_regular_file() ? ReadFile(entry.path()) : "(folder)"));
  std::sort(entries.begin(), entries.end());
  std::string all;
  for (const auto& entry : entries) all += entry + "\n";
  return all;
}

TEST(PdfFailures, LeaveNoHalfFileAndTheOldFileIntact) {
  testing::ScratchDir scratch;
  const std::string dir = scratch.Path();
  std::ofstream(dir + "/small.txt") << "a small listing\r\n";
  // Varied lines, so that the PDF's compressed pages outgrow the buffers.
  std::string large;
  for (unsigned i = 0; i < 40000; ++i) large += std::to_string(i * 2654435761u) + " varied\r\n";
  std::ofstream(dir + "/large.txt") << large;
  std::ofstream(dir + "/out.pdf") << "the old file\n";
  fs::create_directory(dir + "/ro");
  std::ofstream(dir + "/ro/out.pdf") << "the old file in a folder\n";
  const std::string readOnly = "mount --bind ro ro && mount -o remount,bind,ro ro && exec \"$@\"";
  const FailureCase cases[] = {
      // A small PDF fits the buffers and fails when they are emptied at the
      // end; a large one fails on the way.
      {"full device at the end",
       {"/f:small.txt", "/o:/dev/full", "/pdf"},
       "/dev/full",
       "small.txt",
       dir + "/small.txt",
       "Exception",
       "Cannot write /dev/full: No space left on device @ EndJob"},
      {"full device on the way",
       {"/f:large.txt", "/o:/dev/full", "/pdf"},
       "/dev/full",
       "large.txt",
       dir + "/large.txt",
       "Exception",
       "Cannot write /dev/full: No space left on device @ WriteData"},
      {"read-only folder",
       {"/f:small.txt", "/o:ro/out.pdf"},
       "ro/out.pdf",
       "small.txt",
       dir + "/small.txt",
       "Exception",
       "Cannot create ro/out.pdf: no temporary file can be made in ro: Read-only file system @ "
       "StartJob",
       readOnly},
      {"read error over an old file",
       {"/f:/proc/self/mem", "/o:out.pdf"},
       "out.pdf",
       "/proc/self/mem",
       "/proc/self/mem",
       "EInOutError",
       "Cannot read /proc/self/mem: Input/output error"},
      {"read error to a new file",
       {"/f:/proc/self/mem", "/o:new.pdf"},
       "new.pdf",
       "/proc/self/mem",
       "/proc/self/mem",
       "EInOutError",
       "Cannot read /proc/self/mem: Input/output error"},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = Contents(dir);
    ConsoleCall call;
    call.parameters = c.parameters;
    call.workingDirectory = dir;
    call.timeLimit = std::chrono::seconds(60);
    ChildRun run = ConsoleRun(call);
    if (!c.script.empty())
      run.argv.insert(run.argv.begin(), {"/usr/bin/unshare", "--mount", "--propagation", "private",
                                         "/bin/sh", "-c", c.script, "sh"});
    const ChildResult result = RunChild(run);
    EXPECT_FALSE(result.timedOut);
    EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
    EXPECT_EQ(result.status, 1);
    const std::string lines = LinesUpToFound(c.output, c.file, c.fullPath);
    ASSERT_TRUE(result.out.starts_with(lines)) << result.out;
    EXPECT_TRUE(IsErrorReport(result.out.substr(lines.size()), c.type, c.message)) << result.out;
    EXPECT_EQ(Contents(dir), before);
  }
  struct stat full;
  ASSERT_EQ(::stat("/dev/full", &full), 0);
  EXPECT_TRUE(S_ISCHR(full.st_mode) && major(full.st_rdev) == 1 && minor(full.st_rdev) == 7);
}

// A renderer module that cannot be loaded (here a copy of it cut short, in
// the module folder of a copy of the program) is reported like any other
// failure, before the output file exists: no crash, nothing made.
TEST(PdfFailures, ABrokenRendererIsReportedBeforeAnythingIsMade) {
  testing::ScratchDir scratch;
  const fs::path program = VORNPRINT_PROGRAM, module = VORN_PDF_MODULE_FILE;
  // The module lies where the program looks for it from its own folder.
  const fs::path fromProgram = fs::relative(module, program.parent_path());
  const fs::path copiedProgram = fs::path(scratch.Path()) / "bin" / program.filename();
  const fs::path copiedModule = (copiedProgram.parent_path() / fromProgram).lexically_normal();
  fs::create_directories(copiedProgram.parent_path());
  fs::create_directories(copiedModule.parent_path());
  fs::copy_file(program, copiedProgram);
  const std::string dir = scratch.MakeDirectory("work");
  std::ofstream(dir + "/in.txt") << "a small listing\r\n";
  std::ofstream(dir + "/old.pdf") << "the old file\n";
  const std::string whole = ReadFile(module);
  ASSERT_GT(whole.size(), 200000u);
  for (const std::size_t size : {std::size_t{0}, std::size_t{64}, std::size_t{4096},
                                 std::size_t{100000}, whole.size() / 2}) {
    SCOPED_TRACE(size);
    std::ofstream(copiedModule, std::ios::binary | std::ios::trunc) << whole.substr(0, size);
    for (const std::string target : {"old.pdf", "new.pdf"}) {
      const std::string before = Contents(dir);
      ConsoleCall call;
      call.parameters = {"/f:in.txt", "/o:" + target};
      call.workingDirectory = dir;
      call.atFixedTime = false;
      ChildRun run = ConsoleRun(call);
      ASSERT_EQ(run.argv[0], program.string());
      run.argv[0] = copiedProgram.string();
      const ChildResult result = RunChild(run);
      EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
      EXPECT_EQ(result.status, 1);
      const std::string lines = LinesUpToFound(target, "in.txt", dir + "/in.txt");
      ASSERT_TRUE(result.out.starts_with(lines)) << result.out;
      EXPECT_TRUE(IsErrorReport(
          result.out.substr(lines.size()), "Exception",
          "Cannot load the PDF renderer: " + copiedModule.string() + ": file too short"))
          << result.out;
      EXPECT_EQ(Contents(dir), before);
    }
  }
}

}  // namespace
}  // namespace vorn::reliability
