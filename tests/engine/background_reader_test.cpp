// Reading a file on a thread of its own: every byte in order, in pieces no
// larger than a buffer, however fast or slow they are taken; a failed read
// ends the pieces with its error; the thread stops at once when the reader
// goes, and blocks every signal.
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "engine/text/background_reader.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/thread_signals.h"

namespace vorn {
namespace {

constexpr std::size_t kBuffer = BackgroundReader::kBufferSize;

// Bytes that differ along the file, so that a piece out of place shows.
std::string Patterned(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i / 997) % 26);
  return bytes;
}

// The file as the reader's pieces give it, taken with a pause after each
// one or at once; empty with a message in failure when a piece is wrong.
std::string ReadThrough(int fd, bool slowly, std::string& failure) {
  BackgroundReader reader(fd);
  std::string bytes;
  for (;;) {
    const BackgroundReader::Piece piece = reader.Next();
    if (piece.error != 0) failure = "error " + std::to_string(piece.error);
    if (piece.size == 0) return bytes;
    if (piece.size > kBuffer) failure = "a piece of " + std::to_string(piece.size) + " bytes";
    bytes.append(piece.data, piece.size);
    if (slowly) std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
}

TEST(BackgroundReader, GivesEveryByteInOrder) {
  testing::ScratchDir dir;
  const std::size_t sizes[] = {0,       1,           kBuffer - 1,
                               kBuffer, kBuffer + 1, 3 * BackgroundReader::kBuffers * kBuffer + 5};
  for (std::size_t size : sizes)
    for (bool slowly : {false, true}) {
      const std::string bytes = Patterned(size);
      const std::string path = dir.Write("in.txt", bytes);
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0);
      std::string failure;
      const std::string read = ReadThrough(fd, slowly, failure);
      ::close(fd);
      EXPECT_EQ(failure, "") << size << (slowly ? " slowly" : "");
      EXPECT_TRUE(read == bytes) << size << (slowly ? " slowly" : "") << ": " << read.size()
                                 << " bytes read";
    }
}

TEST(BackgroundReader, AFailedReadEndsThePiecesWithItsError) {
  // This process's memory through /proc/self/mem: a file of one page mapped
  // as two, so the first read gives the page and the next one fails on the
  // page past the file's end. The mapping holds both pages, so nothing else
  // can be mapped there meanwhile.
  const long page = ::sysconf(_SC_PAGESIZE);
  const std::string bytes = Patterned(static_cast<std::size_t>(page));
  testing::ScratchDir dir;
  const int file = ::open(dir.Write("page.bin", bytes).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(file, 0);
  auto* pages = static_cast<char*>(::mmap(nullptr, 2 * page, PROT_READ, MAP_SHARED, file, 0));
  ::close(file);
  ASSERT_NE(pages, MAP_FAILED);
  const int fd = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::lseek(fd, reinterpret_cast<off_t>(pages), SEEK_SET), reinterpret_cast<off_t>(pages));
  {
    BackgroundReader reader(fd);
    std::string read;
    BackgroundReader::Piece piece;
    while ((piece = reader.Next()).size != 0) read.append(piece.data, piece.size);
    EXPECT_EQ(piece.error, EIO);
    EXPECT_TRUE(read == bytes) << read.size() << " bytes read";
    // The end stays the end.
    EXPECT_EQ(reader.Next().error, EIO);
  }
  ::close(fd);
  ::munmap(pages, 2 * page);
}

TEST(BackgroundReader, StopsWhenTheReaderGoesWithItsBuffersFull) {
  testing::ScratchDir dir;
  const std::string path =
      dir.Write("in.txt", Patterned((BackgroundReader::kBuffers + 4) * kBuffer));
  for (int taken : {0, 1}) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    {
      BackgroundReader reader(fd);
      for (int i = 0; i < taken; ++i) EXPECT_EQ(reader.Next().size, kBuffer);
      // Time for the thread to fill every free buffer and wait.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(testing::BlockedSignalsOfThreadsNamed(BackgroundReader::kThreadName).empty())
        << taken;
    ::close(fd);
  }
}

TEST(BackgroundReader, ItsThreadBlocksEverySignal) {
  testing::ScratchDir dir;
  // Longer than the buffers: the thread waits for one to be taken.
  const std::string path =
      dir.Write("in.txt", Patterned((BackgroundReader::kBuffers + 1) * kBuffer));
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    BackgroundReader reader(fd);
    const std::vector<std::uint64_t> masks =
        testing::WaitForThreadsNamed(BackgroundReader::kThreadName);
    ASSERT_EQ(masks.size(), 1u);
    EXPECT_EQ(testing::UnblockedSignalsIn(masks[0]), "");
  }
  EXPECT_TRUE(testing::BlockedSignalsOfThreadsNamed(BackgroundReader::kThreadName).empty());
  // The calling thread's own mask is as it was.
  EXPECT_FALSE(testing::CallingThreadBlocks(SIGINT));
  ::close(fd);
}

}  // namespace
}  // namespace vorn
