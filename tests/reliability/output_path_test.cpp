// Output paths through the built console program, run as root against the
// files of another user (uid 65534) and as that user: symbolic links of
// another user, the program's own descriptors, a terminal, owner and mode of
// replaced and new files, long names, dangling links, the kernel's file
// systems and folders where no temporary file can be made.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/reliability/console_harness.h"
#include "tests/support/pdf_reading.h"
#include "tests/support/scratch_dir.h"

namespace vorn::reliability {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kUser = 65534;
constexpr gid_t kUserGroup = 65534;
const std::string kText = "first line\r\n\tsecond line\r\n";

// How a run is made.
struct Way {
  bool asUser = false;  // as uid 65534
  // Run under "sh -c script" with "$@" the program's command line: for
  // redirections and a umask as a user's shell makes them.
  std::string script = "";
  // The script runs in a mount namespace of its own, its mounts unseen
  // outside.
  bool ownMounts = false;
  std::vector<std::string> environment = {};
};

// "ro" in the working folder read-only.
const Way kReadOnlyFolder = {
    .script = "mount --bind ro ro && mount -o remount,bind,ro ro && exec \"$@\"",
    .ownMounts = true};

// run with a /dev of its own: an empty file system with the descriptor
// links and the shared-memory folder faketime needs, so that a fault that
// replaced /dev/stdout replaces only that.
// What that /dev holds afterwards is left in the file dev-after.
Way WithOwnDev(const std::string& run) {
  return {.script =
              "mount -t tmpfs -o mode=0755 vorn-dev /dev && mkdir -m 1777 /dev/shm && "
              "ln -s /proc/self/fd /dev/fd && "
              "ln -s /proc/self/fd/1 /dev/stdout && ln -s /proc/self/fd/2 /dev/stderr && "
              "{ " +
              run +
              "; }; status=$?; ls -A /dev > dev-after; "
              "readlink /dev/stdout >> dev-after; exit $status",
          .ownMounts = true};
}

class OutputPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    input = Make("in.txt", kText);
    listing = ExpectedConsoleListing(kText, input);
  }

  std::string Make(const std::string& name, const std::string& content, uid_t owner = 0,
                   gid_t group = 0, mode_t mode = 0644) {
    const std::string path = dir + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    EXPECT_EQ(::chown(path.c_str(), owner, group), 0);
    EXPECT_EQ(::chmod(path.c_str(), mode), 0);
    return path;
  }
  void Folder(const std::string& name, mode_t mode, uid_t owner = 0) {
    const std::string path = dir + "/" + name;
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);
    ASSERT_EQ(::chown(path.c_str(), owner, owner == 0 ? 0 : kUserGroup), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
  }
  void Link(const std::string& name, const std::string& target, uid_t owner) {
    const std::string path = dir + "/" + name;
    ASSERT_EQ(::symlink(target.c_str(), path.c_str()), 0);
    ASSERT_EQ(::lchown(path.c_str(), owner, owner), 0);
  }

  // Every entry below the folder with its type, owner, mode and content or
  // link: what "nothing changed" compares.
  std::string Snapshot() {
    std::vector<std::string> lines;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
      struct stat info;
      EXPECT_EQ(::lstat(entry.path().c_str(), &info), 0);
      std::ostringstream line;
      line << entry.path().string().substr(dir.size()) << " " << info.st_uid << ":" << info.st_gid
           << " " << std::oct << info.st_mode << " ";
      if (S_ISLNK(info.st_mode))
        line << "-> " << fs::read_symlink(entry.path()).string();
      else if (S_ISREG(info.st_mode))
        line << ReadFile(entry.path());
      lines.push_back(line.str());
    }
    std::sort(lines.begin(), lines.end());
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
  }

  // Prints in.txt with "/o:" + target.
  ChildResult Run(const std::string& target, const Way& way = {}) {
    ConsoleCall call;
    call.parameters = {"/f:in.txt", "/o:" + target};
    call.workingDirectory = dir;
    call.asUnprivilegedUser = way.asUser;
    call.environment = way.environment;
    call.timeLimit = std::chrono::seconds(30);
    ChildRun run = ConsoleRun(call);
    std::vector<std::string> front;
    if (way.ownMounts) front = {"/usr/bin/unshare", "--mount", "--propagation", "private"};
    if (!way.script.empty()) front.insert(front.end(), {"/bin/sh", "-c", way.script, "sh"});
    run.argv.insert(run.argv.begin(), front.begin(), front.end());
    ChildResult result = RunChild(run);
    EXPECT_FALSE(result.timedOut) << "the program hung";
    EXPECT_FALSE(SanitizerReported(result.err)) << result.err;
    return result;
  }

  std::string Lines(const std::string& target) { return LinesUpToFound(target, "in.txt", input); }

  // The run failed at StartJob with "Cannot create TARGET: REASON".
  void ExpectRefused(const ChildResult& result, const std::string& target,
                     const std::string& reason) {
    EXPECT_EQ(result.status, 1) << target;
    ASSERT_TRUE(result.out.starts_with(Lines(target))) << result.out;
    EXPECT_TRUE(IsErrorReport(result.out.substr(Lines(target).size()), "Exception",
                              "Cannot create " + target + ": " + reason + " @ StartJob"))
        << result.out;
  }

  testing::ScratchDir scratch;  // reachable by uid 65534 too
  const std::string dir = scratch.Path();
  std::string input, listing;
};

TEST_F(OutputPaths, LinksOfAnotherUserAreNotFollowed) {
  // Root's file in a folder the user cannot even read.
  Folder("secret", 0700);
  Make("secret/victim.pcl", "root's own file\n");
  Folder("sticky", 01777);
  Folder("home", 0755, kUser);
  Link("sticky/out.pcl", dir + "/secret/victim.pcl", kUser);
  Link("home/out.pcl", dir + "/secret/victim.pcl", kUser);
  Link("home/secret", dir + "/secret", kUser);
  Link("home/planted.pcl", dir + "/secret/planted.pcl", kUser);
  Link("chain.pcl", "home/out.pcl", 0);
  Link("home/daemons.pcl", "daemons-file.pcl", 1);
  struct Case {
    std::string target, link;
    bool asUser = false;
  };
  const Case cases[] = {
      {"sticky/out.pcl", "sticky/out.pcl"},
      {dir + "/sticky/out.pcl", dir + "/sticky/out.pcl"},
      {"home/out.pcl", "home/out.pcl"},
      // A folder on the way.
      {"home/secret/victim.pcl", "home/secret"},
      // A link to a file that does not exist yet.
      {"home/planted.pcl", "home/planted.pcl"},
      // Root's own link leading to the user's.
      {"chain.pcl", "home/out.pcl"},
      // Not the caller's and not root's, for the unprivileged caller too.
      {"home/daemons.pcl", "home/daemons.pcl", true},
  };
  const std::string before = Snapshot();
  for (const auto& c : cases) {
    Way way;
    way.asUser = c.asUser;
    ChildResult result = Run(c.target, way);
    ExpectRefused(result, c.target, "symbolic link " + c.link + " belongs to another user");
    EXPECT_EQ(Snapshot(), before) << c.target;
  }
}

TEST_F(OutputPaths, LinksOfTheCallerOrRootAreFollowed) {
  Folder("home", 0755, kUser);
  Link("home/own.pcl", "real.pcl", kUser);
  Link("home/roots.pcl", "real.pcl", 0);
  Link("home/here", ".", kUser);
  Link("roots.pcl", "home/real.pcl", 0);
  struct Case {
    std::string target;
    bool asUser;
  };
  const Case cases[] = {
      {"home/own.pcl", true}, {"home/roots.pcl", true},  {"home/here/real.pcl", true},
      {"roots.pcl", false},   {"home/roots.pcl", false},
  };
  for (const auto& c : cases) {
    Make("home/real.pcl", "old\n", kUser, kUserGroup);
    Way way;
    way.asUser = c.asUser;
    ChildResult result = Run(c.target, way);
    EXPECT_EQ(result.status, 0) << c.target << result.out;
    EXPECT_EQ(result.out, Lines(c.target));
    EXPECT_EQ(ReadFile(dir + "/home/real.pcl"), listing) << c.target;
    for (const char* link : {"home/own.pcl", "home/roots.pcl", "home/here", "roots.pcl"})
      EXPECT_TRUE(fs::is_symlink(dir + "/" + link)) << link;
  }
}

TEST_F(OutputPaths, DescriptorsAreWrittenAsTheyAre) {
  struct Case {
    std::string target, run;
    // "{lines}", "{listing}" stand for them; the lines go to standard
    // error when the listing goes to standard output.
    std::string out, log, err = "";
  };
  const std::string earlier = "earlier entries\n";
  const Case cases[] = {
      {"/dev/stdout", "\"$@\"", "{listing}", "", "{lines}"},
      {"/dev/stdout", "\"$@\" >> app.log", "", "{listing}", "{lines}"},
      {"/dev/stderr", "\"$@\" 2>> app.log", "{lines}", "{listing}"},
      {"/dev/fd/5", "\"$@\" 5>> app.log", "{lines}", "{listing}"},
      {"/proc/self/fd/5", "\"$@\" 5>> app.log", "{lines}", "{listing}"},
      // Standard output a file removed meanwhile: still written, not
      // replaced by a file in /dev.
      {"/dev/stdout", "ln app.log kept.log && exec >> app.log && rm app.log && \"$@\"", "",
       "{listing}", "{lines}"},
  };
  for (const auto& c : cases) {
    const std::string log = Make("app.log", earlier);
    struct stat before;
    ASSERT_EQ(::stat(log.c_str(), &before), 0);
    ChildResult result = Run(c.target, WithOwnDev(c.run));
    EXPECT_EQ(result.status, 0) << c.run << result.out;
    auto expand = [&](std::string text) {
      for (auto [name, value] : {std::pair{"{lines}", Lines(c.target)}, {"{listing}", listing}})
        if (auto at = text.find(name); at != std::string::npos)
          text.replace(at, strlen(name), value);
      return text;
    };
    EXPECT_EQ(result.out, expand(c.out)) << c.run;
    if (c.target != "/dev/stderr") {
      EXPECT_EQ(result.err, expand(c.err)) << c.run;
    }
    const std::string kept = fs::exists(dir + "/kept.log") ? dir + "/kept.log" : log;
    EXPECT_EQ(ReadFile(kept), earlier + expand(c.log)) << c.run;
    struct stat after;
    ASSERT_EQ(::stat(kept.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the log was replaced: " << c.run;
    EXPECT_EQ(ReadFile(dir + "/dev-after"), "fd\nshm\nstderr\nstdout\n/proc/self/fd/1\n") << c.run;
    for (const char* name : {"app.log", "kept.log", "dev-after"}) fs::remove(dir + "/" + name);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1)
        << "a file left beside the input: " << c.run;
  }
}

TEST_F(OutputPaths, ATerminalIsRefused) {
  // A pseudo-terminal in raw mode, so that what reaches it is read back as
  // it was written; this side keeps it open.
  const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(::grantpt(terminal), 0);
  ASSERT_EQ(::unlockpt(terminal), 0);
  const std::string name = ::ptsname(terminal);
  const int user = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(user, 0);
  termios raw;
  ASSERT_EQ(::tcgetattr(user, &raw), 0);
  ::cfmakeraw(&raw);
  ASSERT_EQ(::tcsetattr(user, TCSANOW, &raw), 0);
  ASSERT_EQ(::fcntl(terminal, F_SETFL, O_NONBLOCK), 0);

  struct Case {
    std::string target, script;
    bool reportOnTerminal;  // the program's standard output is the terminal
    // The listing was to go to standard output: the lines go to standard
    // error.
    bool reportOnStandardError = false;
  };
  const Case cases[] = {
      {"/dev/stdout", "exec \"$@\" > \"$VORN_TERMINAL\"", false, true},
      {"/dev/stderr", "exec \"$@\" 2> \"$VORN_TERMINAL\"", false},
      {"/dev/fd/7", "exec \"$@\" 7> \"$VORN_TERMINAL\"", false},
      {name, "exec \"$@\"", false},
  };
  for (const auto& c : cases) {
    ChildResult result =
        Run(c.target, {.script = c.script, .environment = {"VORN_TERMINAL=" + name}});
    // The terminal passes on what it got a little later: wait for the end
    // of the report, or a moment for anything at all.
    std::string shown;
    pollfd ready{terminal, POLLIN, 0};
    while (!(c.reportOnTerminal && shown.ends_with("@ StartJob.\r\n\r\n")) &&
           ::poll(&ready, 1, c.reportOnTerminal ? 10000 : 300) > 0) {
      char buffer[4096];
      const ssize_t got = ::read(terminal, buffer, sizeof buffer);
      if (got <= 0) break;
      shown.append(buffer, static_cast<std::size_t>(got));
    }
    if (c.reportOnTerminal) {
      EXPECT_EQ(result.out, "");
      result.out = shown;
    } else {
      EXPECT_EQ(shown, "") << "the listing reached the terminal";
    }
    if (c.reportOnStandardError) {
      EXPECT_EQ(result.out, "");
      result.out = result.err;
    }
    ExpectRefused(result, c.target, "is a terminal");
  }
  ::close(user);
  ::close(terminal);
}

TEST_F(OutputPaths, AReplacedFileKeepsItsOwnerGroupAndModeWithoutSetId) {
  Folder("home", 0755, kUser);
  struct Case {
    mode_t mode;
    gid_t group;
    mode_t kept;
    bool asUser = false;
  };
  const Case cases[] = {
      {0644, kUserGroup, 0644},       {0600, kUserGroup, 0600},
      {04755, kUserGroup, 0755},      {02750, 100, 0750},
      {06777, kUserGroup, 0777},      {01640, 100, 01640},
      {0640, kUserGroup, 0640, true},
  };
  for (const auto& c : cases) {
    const std::string path = Make("home/listing.pcl", "old\n", kUser, c.group, c.mode);
    ChildResult result = Run("home/listing.pcl", {.asUser = c.asUser});
    EXPECT_EQ(result.status, 0) << std::oct << c.mode << result.out;
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, kUser) << std::oct << c.mode;
    EXPECT_EQ(info.st_gid, c.group) << std::oct << c.mode;
    EXPECT_EQ(info.st_mode & 07777, c.kept) << std::oct << c.mode;
    EXPECT_EQ(ReadFile(path), listing);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir + "/home"), fs::directory_iterator()), 1);
  }
}

TEST_F(OutputPaths, ANewFileGetsTheModeTheUmaskLeaves) {
  struct Case {
    std::string umask;
    mode_t mode;
  };
  const Case cases[] = {{"022", 0644}, {"027", 0640}, {"077", 0600}, {"002", 0664}, {"000", 0666}};
  for (const auto& c : cases) {
    fs::remove(dir + "/new.pcl");
    ChildResult result = Run("new.pcl", {.script = "umask " + c.umask + " && exec \"$@\""});
    EXPECT_EQ(result.status, 0) << c.umask << result.out;
    struct stat info;
    ASSERT_EQ(::stat((dir + "/new.pcl").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode) << "umask " << c.umask;
    EXPECT_EQ(ReadFile(dir + "/new.pcl"), listing);
  }
}

TEST_F(OutputPaths, NamesOfTheSystemsLongestLength) {
  const std::string longest = std::string(251, 'n') + ".pcl";
  ASSERT_EQ(longest.size(), 255u);
  struct Case {
    std::string target;
    bool exists;
    std::string reason;  // empty: printed
  };
  const Case cases[] = {
      {longest, false, ""},
      {longest, true, ""},
      {"n" + longest, false, "File name too long"},
  };
  for (const auto& c : cases) {
    if (c.exists) Make(c.target, "old\n");
    ChildResult result = Run(c.target);
    if (c.reason.empty()) {
      EXPECT_EQ(result.status, 0) << result.out;
      EXPECT_EQ(result.out, Lines(c.target));
      EXPECT_EQ(ReadFile(dir + "/" + c.target), listing);
    } else {
      ExpectRefused(result, c.target, c.reason);
    }
    std::error_code tooLong;
    fs::remove(dir + "/" + c.target, tooLong);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
  }
}

TEST_F(OutputPaths, ADanglingLinkGetsTheFileAtItsEnd) {
  Folder("sub", 0755);
  Folder("home", 0755, kUser);
  Link("sub/next.pcl", "made-by-chain.pcl", 0);
  struct Case {
    std::string link, target;
    uid_t owner;
    std::string made;
    bool asUser = false;
  };
  const Case cases[] = {
      {"relative.pcl", "made-relative.pcl", 0, "made-relative.pcl"},
      {"absolute.pcl", dir + "/sub/made-absolute.pcl", 0, "sub/made-absolute.pcl"},
      {"chain.pcl", "sub/next.pcl", 0, "sub/made-by-chain.pcl"},
      {"home/mine.pcl", "made-mine.pcl", kUser, "home/made-mine.pcl", true},
  };
  for (const auto& c : cases) {
    Link(c.link, c.target, c.owner);
    ChildResult result = Run(c.link, {.asUser = c.asUser});
    EXPECT_EQ(result.status, 0) << c.link << result.out;
    EXPECT_EQ(ReadFile(dir + "/" + c.made), listing) << c.link;
    EXPECT_EQ(fs::read_symlink(dir + "/" + c.link), c.target);
    struct stat info;
    ASSERT_EQ(::stat((dir + "/" + c.made).c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, c.asUser ? kUser : 0) << c.link;
  }
}

TEST_F(OutputPaths, NoFileWhereNoTemporaryFileCanBeMade) {
  Folder("locked", 0755);
  Make("locked/mine.pcl", "the user's own\n", kUser, kUserGroup, 0644);
  Folder("ro", 0755);
  Make("ro/old.pcl", "old\n");
  Link("settings.pcl", "/proc/sys/vm/drop_caches", 0);
  struct Case {
    std::string target, folder, reason;
    Way way = {};
  };
  const Case cases[] = {
      {"/proc/sys/vm/drop_caches", "/proc/sys/vm", "Kernel file system"},
      {"settings.pcl", "/proc/sys/vm", "Kernel file system"},
      {"/sys/kernel/new.pcl", "/sys/kernel", "Kernel file system"},
      {"ro/old.pcl", "ro", "Read-only file system", kReadOnlyFolder},
      {"ro/new.pcl", "ro", "Read-only file system", kReadOnlyFolder},
      {dir + "/ro/new.pcl", dir + "/ro", "Read-only file system", kReadOnlyFolder},
      // The user may write the file but not the folder it is in.
      {"locked/mine.pcl", "locked", "Permission denied", {.asUser = true}},
  };
  const std::string before = Snapshot();
  for (const auto& c : cases) {
    ChildResult result = Run(c.target, c.way);
    ExpectRefused(result, c.target,
                  "no temporary file can be made in " + c.folder + ": " + c.reason);
    EXPECT_EQ(Snapshot(), before) << c.target;
  }
}

// A run killed while it writes leaves nothing in the folder: the file has
// no name until it is complete, and an old file stays as it was.
TEST_F(OutputPaths, AKilledListingLeavesNothingBehind) {
  {
    std::ofstream big(dir + "/big.txt", std::ios::binary);
    for (unsigned i = 0; i < 2'000'000; ++i) big << i << " a line of a long listing\r\n";
  }
  // The folder's entries: the big file is too big to be compared as content.
  auto entries = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  };
  struct Case {
    std::string target;
    bool exists;
  };
  const Case cases[] = {{"new.pcl", false}, {"old.pcl", true}};
  for (const auto& c : cases) {
    if (c.exists) Make(c.target, "old\n");
    const std::vector<std::string> before = entries();
    ConsoleCall call;
    call.parameters = {"/f:big.txt", "/o:" + c.target};
    call.workingDirectory = dir;
    call.atFixedTime = false;  // the child is the program itself
    Child child(ConsoleRun(call));
    // Killed once its output file, still unnamed, holds some of the listing.
    bool writing = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(writing = WritesInto(child.Pid(), dir, {"in.txt", "big.txt"})) && !child.Ended() &&
           std::chrono::steady_clock::now() < giveUp)
      ::usleep(1000);
    ASSERT_TRUE(writing) << "the listing was never seen being written";
    ASSERT_EQ(::kill(child.Pid(), SIGKILL), 0);
    const ChildResult result = child.Finish();
    EXPECT_EQ(result.status, 128 + SIGKILL) << c.target << result.out;
    EXPECT_EQ(entries(), before) << c.target;
    if (c.exists) {
      EXPECT_EQ(ReadFile(dir + "/" + c.target), "old\n");
    }
  }
}

// In a sticky folder that others may write, what another user (not root)
// put there never receives the caller's listing: a file would stay theirs
// (a replaced file keeps its owner), a FIFO's reader would get it. The
// caller's own files there, root's, and another user's in a folder only its
// owner writes are written as before.
TEST_F(OutputPaths, AnotherUsersFileInASharedFolderIsRefused) {
  Folder("sticky", 01777);
  Folder("team", 01770);
  ASSERT_EQ(::chown((dir + "/team").c_str(), 0, kUserGroup), 0);
  Folder("own", 01755, kUser);
  struct Case {
    std::string target;
    uid_t owner;
    bool fifo = false;
    bool asUser = false;
    bool refused = true;
  };
  const Case cases[] = {
      {"sticky/report.pcl", kUser},
      {"sticky/pipe.pcl", kUser, true},
      {"team/report.pcl", kUser},
      {"sticky/daemons.pcl", 1, false, true},
      {"sticky/roots.pcl", 0, false, false, false},
      {"sticky/users.pcl", kUser, false, true, false},
      {"own/report.pcl", kUser, false, false, false},
  };
  for (const auto& c : cases) {
    const std::string path = dir + "/" + c.target;
    int reader = -1;
    if (c.fifo) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0666), 0);
      ASSERT_EQ(::chown(path.c_str(), c.owner, c.owner), 0);
      reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      ASSERT_GE(reader, 0);
    } else {
      Make(c.target, "planted\n", c.owner, c.owner, 0666);
    }
    const std::string before = Snapshot();
    ChildResult result = Run(c.target, {.asUser = c.asUser});
    if (c.refused) {
      ExpectRefused(result, c.target, c.target + " belongs to another user in a shared folder");
      EXPECT_EQ(Snapshot(), before) << c.target;
    } else {
      EXPECT_EQ(result.status, 0) << c.target << result.out;
      EXPECT_EQ(ReadFile(path), listing) << c.target;
    }
    if (reader >= 0) {
      char buffer[4096];
      EXPECT_LE(::read(reader, buffer, sizeof buffer), 0) << "the FIFO's reader got the listing";
      ::close(reader);
    }
    fs::remove(path);
  }
}

// When the listing goes to standard output, its bytes are all that
// standard output gets: the console's lines go to standard error. Any name
// of the same open file counts; the same name of another file does not.
TEST_F(OutputPaths, TheConsoleLinesGiveWayToAListingOnStandardOutput) {
  Link("mine", "/proc/self/fd/1", 0);
  struct Case {
    std::string target, script;
    bool pdf = false;
  };
  const Case cases[] = {
      {"/dev/stdout", "exec \"$@\""},
      {"/dev/fd/1", "exec \"$@\""},
      {"/proc/self/fd/1", "exec \"$@\""},
      {"mine", "exec \"$@\""},
      {"/dev/stdout", "exec \"$@\"", true},
      // Standard output an ordinary file, named as such.
      {dir + "/same.pcl", "exec \"$@\" > same.pcl"},
  };
  for (const auto& c : cases) {
    ConsoleCall call;
    call.parameters = {"/f:in.txt", "/o:" + c.target};
    if (c.pdf) call.parameters.push_back("/pdf");
    call.workingDirectory = dir;
    ChildRun run = ConsoleRun(call);
    run.argv.insert(run.argv.begin(), {"/bin/sh", "-c", c.script, "sh"});
    ChildResult result = RunChild(run);
    EXPECT_EQ(result.status, 0) << c.target << result.err;
    EXPECT_EQ(result.err, Lines(c.target)) << c.target;
    const std::string written = c.target.starts_with(dir) ? ReadFile(c.target) : result.out;
    if (c.pdf) {
      std::ofstream(dir + "/got.pdf", std::ios::binary) << written;
      const testing::PdfReading pdf = testing::ReadPdf(dir + "/got.pdf");
      EXPECT_TRUE(pdf.accepted) << c.target;
      EXPECT_EQ(pdf.pages, 1);
      EXPECT_NE(pdf.text.find("second line"), std::string::npos) << pdf.text;
      EXPECT_TRUE(written.starts_with("%PDF-"));
      fs::remove(dir + "/got.pdf");
    } else {
      EXPECT_EQ(written, listing) << c.target;
    }
    if (c.target.starts_with(dir)) {
      EXPECT_EQ(result.out, "");
    }
    fs::remove(dir + "/same.pcl");
  }
}

}  // namespace
}  // namespace vorn::reliability
