// Reading a file on a thread of its own: the file's next pieces are read
// while the thread that takes them formats the ones before.
//
// Pieces come in the file's order, each as one read returned it; the end of
// the file, or the first read that fails, ends them. The thread blocks every
// signal, so that interrupting signals reach the thread that runs the print
// job. Memory is a fixed ring of buffers, whatever the size of the file.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vorn {

class BackgroundReader {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  static constexpr std::size_t kBuffers = 8;
  // The thread sleeps until this many buffers are free, and then reads
  // until none is: it wakes once for several reads.
  static constexpr std::size_t kBatch = 4;
  static constexpr const char* kThreadName = "vorn-reader";

  // A piece of the file; size 0 at the end of the file or after the read
  // that failed (error: its errno, else 0).
  struct Piece {
    const char* data = nullptr;
    std::size_t size = 0;
    int error = 0;
  };

  // Starts the thread that reads descriptor, which stays the caller's;
  // raises std::system_error when no thread can be started.
  explicit BackgroundReader(int descriptor);
  // Stops reading and waits for the thread.
  ~BackgroundReader();
  BackgroundReader(const BackgroundReader&) = delete;
  BackgroundReader& operator=(const BackgroundReader&) = delete;

  // The next piece, waiting for it; the piece before is given back and its
  // bytes are no longer valid.
  Piece Next();

 private:
  struct Buffer {
    std::unique_ptr<char[]> bytes{new char[kBufferSize]};
    std::size_t size = 0;
  };

  void Run();
  // Buffers neither read and waiting nor held by the caller (lock held).
  std::size_t Free() const { return kBuffers - ready_ - (held_ ? 1 : 0); }

  const int descriptor_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Buffer> ring_{kBuffers};
  std::size_t first_ = 0;  // the buffer held, if any, then the ready ones
  std::size_t ready_ = 0;  // buffers read and not yet taken
  bool held_ = false;      // the caller holds the buffer at first_
  bool ended_ = false;     // no more reads: the end, or a failure
  int error_ = 0;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vorn
