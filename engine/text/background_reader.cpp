#include "engine/text/background_reader.h"

#include <unistd.h>

#include <cerrno>

#include "engine/base/signal_blocked_thread.h"

namespace vorn {

BackgroundReader::BackgroundReader(int descriptor) : descriptor_(descriptor) {
  thread_ = StartSignalBlockedThread(kThreadName, [this] { Run(); });
}

BackgroundReader::~BackgroundReader() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    changed_.notify_all();
  }
  thread_.join();
}

BackgroundReader::Piece BackgroundReader::Next() {
  std::unique_lock lock(mutex_);
  if (held_) {
    held_ = false;
    first_ = (first_ + 1) % kBuffers;
    // The thread sleeps until a batch of buffers is free.
    if (Free() == kBatch) changed_.notify_all();
  }
  changed_.wait(lock, [this] { return ready_ > 0 || ended_; });
  if (ready_ == 0) return Piece{nullptr, 0, error_};
  --ready_;
  held_ = true;
  const Buffer& buffer = ring_[first_];
  return Piece{buffer.bytes.get(), buffer.size, 0};
}

void BackgroundReader::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || Free() >= kBatch; });
    while (!stopping_ && Free() > 0) {
      // Only this thread fills the free buffers: the read needs no lock.
      Buffer& buffer = ring_[(first_ + (held_ ? 1 : 0) + ready_) % kBuffers];
      lock.unlock();
      ssize_t got;
      while ((got = ::read(descriptor_, buffer.bytes.get(), kBufferSize)) < 0 && errno == EINTR) {
      }
      const int error = got < 0 ? errno : 0;
      lock.lock();
      if (got <= 0) {
        ended_ = true;
        error_ = error;
        changed_.notify_all();
        return;
      }
      buffer.size = static_cast<std::size_t>(got);
      // The caller waits only for the first ready buffer.
      if (++ready_ == 1) changed_.notify_all();
    }
    if (stopping_) return;
  }
}

}  // namespace vorn
