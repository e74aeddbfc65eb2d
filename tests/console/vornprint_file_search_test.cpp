// The built VornPrint prints the file the system finds under the name given:
// ".." after a symbolic link, a name ending in a slash, and a current
// directory deeper than the system's path limit. Each run prints to a file,
// so no print server is needed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "tests/console/console_rig.h"
#include "tests/console/vornprint_runner.h"

namespace vorn::testing {
namespace {

// One run with /f:name: the path "Found:" must show ("{dir}" the scratch
// directory; none: "Cannot locate"), and the text of the file it must print.
struct SearchCase {
  std::string name;
  std::optional<std::string> found;
  std::string text = "";
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << "\"" << c.name << "\""; }

std::string Expand(std::string text, const std::string& dir) {
  for (std::size_t at; (at = text.find("{dir}")) != std::string::npos;) text.replace(at, 5, dir);
  return text;
}

class FileSearch : public ::testing::Test {
 protected:
  // Runs the program with /f:name printing to a file, in workingDirectory
  // (empty: the test's own), and checks its output and the listing.
  void Check(const SearchCase& c, const std::string& workingDirectory) {
    SCOPED_TRACE(c.name);
    const std::string output = dir / "out.pcl";
    ::unlink(output.c_str());
    ChildResult result =
        RunVornPrintProgram(VornPrintCall{{"/f:" + c.name, "/o:" + output}, workingDirectory});
    std::string lines = kBanner + "Printing to file " + output + "\r\nfilename: " + c.name + "\r\n";
    if (!c.found) {
      EXPECT_EQ(result.out, lines + "Cannot locate " + c.name + ". Sorry.\r\n");
      EXPECT_EQ(ReadWholeFile(output), "");
    } else {
      const std::string found = Expand(*c.found, dir.Path());
      EXPECT_EQ(result.out, lines + "Found: " + found + "\r\n");
      EXPECT_EQ(ReadWholeFile(output), ExpectedListingOf(c.text, found, ListingOptions{}));
    }
    EXPECT_EQ(result.status, 0);
  }

  ScratchDir dir;
};

const std::string kHere = "b.txt of the current directory\n";
const std::string kThere = "b.txt beside the link's target\n";

class LinksAndSlashes : public FileSearch, public ::testing::WithParamInterface<SearchCase> {
 protected:
  void SetUp() override {
    dir.Write("cwd/b.txt", kHere);
    dir.Write("elsewhere/b.txt", kThere);
    dir.MakeDirectory("elsewhere/target");
    dir.MakeDirectory("cwd/sub");
    ASSERT_EQ(::symlink((dir / "elsewhere/target").c_str(), (dir / "cwd/lnk").c_str()), 0);
  }
};

TEST_P(LinksAndSlashes, PrintsWhatTheSystemFindsUnderTheName) { Check(GetParam(), dir / "cwd"); }

INSTANTIATE_TEST_SUITE_P(
    Names, LinksAndSlashes,
    ::testing::Values(SearchCase{"lnk/../b.txt", "{dir}/cwd/lnk/../b.txt", kThere},
                      SearchCase{"./lnk//./../b.txt", "{dir}/cwd/lnk/../b.txt", kThere},
                      SearchCase{"sub/../b.txt", "{dir}/cwd/b.txt", kHere},
                      SearchCase{"sub/../lnk/../b.txt", "{dir}/cwd/lnk/../b.txt", kThere},
                      SearchCase{"b.txt/", std::nullopt}, SearchCase{"lnk/../b.txt/", std::nullopt},
                      SearchCase{"b.txt/.", std::nullopt}));

// A chain of directories, each name 200 bytes long, whose bottom lies deeper
// than the system's path limit below top. No path reaches the bottom, so it
// is made and filled through descriptors; the scratch directory's removal
// takes it away.
class DeepDirectory {
 public:
  static inline const std::string kLevel = std::string(200, 'd');

  explicit DeepDirectory(const std::string& top) {
    folders_.push_back(::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    for (std::size_t length = top.size(); length < PATH_MAX + kLevel.size(); length += 201) {
      if (::mkdirat(folders_.back(), kLevel.c_str(), 0755) != 0) break;
      folders_.push_back(
          ::openat(folders_.back(), kLevel.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
  }
  ~DeepDirectory() {
    for (int folder : folders_) ::close(folder);
  }
  DeepDirectory(const DeepDirectory&) = delete;
  DeepDirectory& operator=(const DeepDirectory&) = delete;

  // The number of levels below top; the last one is the bottom.
  std::size_t Levels() const { return folders_.size() - 1; }
  int Bottom() const { return folders_.back(); }
  // Writes a file, or makes a directory when bytes is none, at a level.
  bool Put(std::size_t level, const std::string& name, std::optional<std::string> bytes) {
    if (!bytes) return ::mkdirat(folders_[level], name.c_str(), 0755) == 0;
    const int fd =
        ::openat(folders_[level], name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool written =
        fd >= 0 && ::write(fd, bytes->data(), bytes->size()) == static_cast<ssize_t>(bytes->size());
    if (fd >= 0) ::close(fd);
    return written;
  }

 private:
  std::vector<int> folders_;
};

// The test's current directory moved to a directory for a while.
class InDirectory {
 public:
  explicit InDirectory(int directory) : saved_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    entered_ = saved_ >= 0 && ::fchdir(directory) == 0;
  }
  ~InDirectory() {
    if (entered_) {
      EXPECT_EQ(::fchdir(saved_), 0);
    }
    if (saved_ >= 0) ::close(saved_);
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;
  bool Entered() const { return entered_; }

 private:
  int saved_;
  bool entered_ = false;
};

// In a current directory whose path the system cannot open, a relative name
// is still found; "Found:" shows the file's full path where the system can
// open that, otherwise its name through /proc/self/cwd.
TEST_F(FileSearch, FindsRelativeNamesBelowACurrentDirectoryDeeperThanThePathLimit) {
  const std::string top = dir.MakeDirectory("deep");
  DeepDirectory deep(top);
  ASSERT_GT(top.size() + deep.Levels() * (DeepDirectory::kLevel.size() + 1), std::size_t{PATH_MAX});
  const std::size_t bottom = deep.Levels();
  const std::string deepText = "b.txt at the bottom\n";
  const std::string aboveText = "b.txt one level up\n";
  const std::string topText = "top.txt near the top\n";
  ASSERT_TRUE(deep.Put(bottom, "b.txt", deepText));
  ASSERT_TRUE(deep.Put(bottom, "sub", std::nullopt));
  ASSERT_TRUE(deep.Put(bottom - 1, "b.txt", aboveText));
  ASSERT_TRUE(deep.Put(1, "top.txt", topText));
  std::string up;
  for (std::size_t level = 1; level < bottom; ++level) up += "../";
  const std::string& level = DeepDirectory::kLevel;

  InDirectory inside(deep.Bottom());
  ASSERT_TRUE(inside.Entered());
  const SearchCase cases[] = {
      {"b.txt", "/proc/self/cwd/b.txt", deepText},
      {"./sub/../b.txt", "/proc/self/cwd/b.txt", deepText},
      {"../b.txt", "/proc/self/cwd/../b.txt", aboveText},
      {"../" + level + "/b.txt", "/proc/self/cwd/../" + level + "/b.txt", deepText},
      {up + "top.txt", "{dir}/deep/" + level + "/top.txt", topText},
      {"b.txt/", std::nullopt},
      {"absent.txt", std::nullopt},
  };
  for (const SearchCase& c : cases) Check(c, "");
}

}  // namespace
}  // namespace vorn::testing
