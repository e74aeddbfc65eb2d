// Writing a file on a thread of its own: every byte in order, and at the
// first failed write the stop, with the call of the bytes that failed and
// nothing written after them. Failures come from the file size limit, set in
// a child process so that the test program keeps its own.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/job/background_writer.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/thread_signals.h"

namespace vorn {
namespace {

struct Piece {
  std::size_t size;
  SpoolerCall call;
};

// Bytes that differ from piece to piece and within each, so that a byte
// out of place shows.
std::string BytesOf(const std::vector<Piece>& pieces) {
  std::string bytes;
  for (std::size_t p = 0; p < pieces.size(); ++p)
    for (std::size_t i = 0; i < pieces[p].size; ++i)
      bytes += static_cast<char>('A' + (p * 7 + i / 1000) % 26);
  return bytes;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// What a child process saw writing pieces through a BackgroundWriter under
// a file size limit (0: none).
enum Outcome : int { kWritten = 10, kWriteDataFailed, kEndJobFailed, kOtherFailure };

Outcome WriteInChild(const std::string& path, const std::vector<Piece>& pieces, rlim_t sizeLimit) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    if (sizeLimit != 0) {
      const rlimit limit{sizeLimit, sizeLimit};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string bytes = BytesOf(pieces);
    std::optional<BackgroundWriter::Failure> failure;
    {
      BackgroundWriter writer(fd);
      std::size_t at = 0;
      for (const Piece& piece : pieces) {
        failure = writer.Write(bytes.data() + at, piece.size, piece.call);
        at += piece.size;
        if (failure) break;
      }
      // Every write after a failure returns it again and takes nothing.
      if (failure && writer.Write(bytes.data(), 1000, SpoolerCall::kWriteData) != failure)
        ::_exit(kOtherFailure);
      if (!failure) failure = writer.Finish();
    }
    if (!failure) ::_exit(kWritten);
    if (failure->error != EFBIG) ::_exit(kOtherFailure);
    ::_exit(failure->call == SpoolerCall::kWriteData ? kWriteDataFailed : kEndJobFailed);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? static_cast<Outcome>(WEXITSTATUS(status)) : kOtherFailure;
}

TEST(BackgroundWriter, WritesEveryByteInOrderOrStopsAtTheFirstFailure) {
  constexpr std::size_t kSlot = BackgroundWriter::kSlotSize;
  const std::vector<Piece> pieces = {
      {1, SpoolerCall::kWriteData},         {65536, SpoolerCall::kWriteData},
      {kSlot - 1, SpoolerCall::kWriteData}, {3 * kSlot + 17, SpoolerCall::kWriteData},
      {65536, SpoolerCall::kWriteData},     {12345, SpoolerCall::kEndJob},
  };
  const std::string bytes = BytesOf(pieces);
  const std::size_t endJobFrom = bytes.size() - 12345;
  struct Case {
    rlim_t sizeLimit;
    Outcome outcome;
  };
  const Case cases[] = {
      {0, kWritten},
      {1, kWriteDataFailed},
      {kSlot + 3, kWriteDataFailed},
      {endJobFrom - 1, kWriteDataFailed},
      {endJobFrom, kEndJobFailed},
      {bytes.size() - 1, kEndJobFailed},
      {bytes.size(), kWritten},
  };
  testing::ScratchDir dir;
  const std::string path = dir.Path() + "/out.bin";
  for (const Case& c : cases) {
    EXPECT_EQ(WriteInChild(path, pieces, c.sizeLimit), c.outcome) << c.sizeLimit;
    // The file holds exactly the bytes up to the failure, nothing after.
    const std::size_t written = c.sizeLimit == 0 ? bytes.size() : c.sizeLimit;
    EXPECT_EQ(ReadAll(path), bytes.substr(0, written)) << c.sizeLimit;
  }
}

TEST(BackgroundWriter, ItsThreadBlocksEverySignal) {
  testing::ScratchDir dir;
  const int fd = ::open((dir.Path() + "/out.bin").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  {
    BackgroundWriter writer(fd);
    const std::vector<std::uint64_t> masks =
        testing::WaitForThreadsNamed(BackgroundWriter::kThreadName);
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_EQ(testing::UnblockedSignalsIn(masks[0]), "");
    EXPECT_FALSE(writer.Finish());
  }
  EXPECT_TRUE(testing::BlockedSignalsOfThreadsNamed(BackgroundWriter::kThreadName).empty());
  // The calling thread's own mask is as it was.
  EXPECT_FALSE(testing::CallingThreadBlocks(SIGINT));
  ::close(fd);
}

}  // namespace
}  // namespace vorn
