// The window program as it runs: ended by a signal once its window is up,
// it leaves nothing behind in $TMPDIR, and it ends by that signal.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vorn {
namespace {

// The process's state letter and its CPU time so far, from /proc.
struct Sample {
  char state = '?';
  unsigned long long cpu = 0;
  bool operator==(const Sample&) const = default;
};

Sample Read(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  // The name, in parentheses, may hold spaces: the fields follow its end.
  const auto end = line.rfind(')');
  if (end == std::string::npos) return {};
  std::istringstream fields(line.substr(end + 2));
  Sample sample;
  std::string skip;
  unsigned long long user = 0, system = 0;
  fields >> sample.state;
  for (int field = 4; field < 14; ++field) fields >> skip;
  fields >> user >> system;
  sample.cpu = user + system;
  return sample;
}

// The program has started when it sleeps in its event loop: asleep, and
// no CPU time used for half a second.
bool WaitUntilIdle(pid_t pid) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  Sample last = Read(pid);
  int quiet = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    QThread::msleep(100);
    const Sample now = Read(pid);
    if (now.state == 'Z' || now.state == '?') return false;
    quiet = now == last && now.state == 'S' ? quiet + 1 : 0;
    if (quiet == 5) return true;
    last = now;
  }
  return false;
}

// Starts the program with HOME, its settings, its runtime folder and TMPDIR
// below home, and no print server to wait for.
pid_t Start(const QString& home, const QString& temp) {
  const auto replaced = [](const std::string& text) {
    for (const char* name :
         {"HOME=", "XDG_CONFIG_HOME=", "XDG_RUNTIME_DIR=", "TMPDIR=", "CUPS_SERVER="})
      if (text.rfind(name, 0) == 0) return true;
    return false;
  };
  std::vector<std::string> variables;
  for (char** variable = ::environ; *variable != nullptr; ++variable)
    if (!replaced(*variable)) variables.emplace_back(*variable);
  const std::string at = QFile::encodeName(home).toStdString();
  variables.push_back("HOME=" + at);
  variables.push_back("XDG_CONFIG_HOME=" + at + "/config");
  // As a desktop session sets it; Qt would make one in $TMPDIR otherwise.
  variables.push_back("XDG_RUNTIME_DIR=" + at + "/runtime");
  variables.push_back("TMPDIR=" + QFile::encodeName(temp).toStdString());
  variables.push_back("CUPS_SERVER=" + at + "/no-server.sock");
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  std::string program = VORN_GUI_PROGRAM;
  char* argv[] = {program.data(), nullptr};
  const pid_t pid = fork();
  if (pid == 0) {
    execve(argv[0], argv, envp.data());
    _exit(127);
  }
  return pid;
}

TEST(ProgramEnd, ASignalLeavesNothingInTheTemporaryFolder) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString temp = home.filePath("tmp");
    ASSERT_TRUE(QDir().mkpath(temp));
    for (const char* folder : {"config", "runtime"})
      ASSERT_TRUE(QDir().mkpath(home.filePath(folder)));
    ASSERT_TRUE(QFile::setPermissions(home.filePath("runtime"),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const pid_t pid = Start(home.path(), temp);
    ASSERT_GT(pid, 0);
    const bool started = WaitUntilIdle(pid);
    ASSERT_EQ(kill(pid, signal), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(started);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(QDir(temp)
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                  .join(" | ")
                  .toStdString(),
              "");
  }
}

}  // namespace
}  // namespace vorn
