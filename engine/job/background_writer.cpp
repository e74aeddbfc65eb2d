#include "engine/job/background_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/base/signal_blocked_thread.h"

namespace vorn {
namespace {

// Writes all size bytes; errno of the failure, or 0.
int WriteAll(int descriptor, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(descriptor, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return 0;
}

}  // namespace

BackgroundWriter::BackgroundWriter(int descriptor) : descriptor_(descriptor) {
  thread_ = StartSignalBlockedThread(kThreadName, [this] { Run(); });
}

BackgroundWriter::~BackgroundWriter() { Stop(true); }

std::optional<BackgroundWriter::Failure> BackgroundWriter::Write(const char* data, std::size_t size,
                                                                 SpoolerCall call) {
  std::unique_lock lock(mutex_);
  while (size > 0) {
    changed_.wait(lock, [this] { return failure_ || queued_ < kSlots; });
    if (failure_) return failure_;
    // The slot after the queued ones is free and only this thread fills it:
    // the copy needs no lock.
    Slot& slot = slots_[(first_ + queued_) % kSlots];
    lock.unlock();
    const std::size_t piece = std::min(size, kSlotSize - slot.size);
    if (call == SpoolerCall::kEndJob) slot.endJobFrom = std::min(slot.endJobFrom, slot.size);
    std::memcpy(slot.bytes.get() + slot.size, data, piece);
    slot.size += piece;
    data += piece;
    size -= piece;
    lock.lock();
    if (slot.size == kSlotSize) QueueFilled();
  }
  return failure_;
}

std::optional<BackgroundWriter::Failure> BackgroundWriter::Finish() {
  {
    std::lock_guard lock(mutex_);
    if (!failure_ && slots_[(first_ + queued_) % kSlots].size != 0) QueueFilled();
  }
  Stop(false);
  return failure_;
}

void BackgroundWriter::QueueFilled() {
  ++queued_;
  changed_.notify_all();
}

std::optional<BackgroundWriter::Failure> BackgroundWriter::WriteSlot(const Slot& slot) const {
  const std::size_t endJobFrom = std::min(slot.endJobFrom, slot.size);
  if (const int error = WriteAll(descriptor_, slot.bytes.get(), endJobFrom))
    return Failure{error, SpoolerCall::kWriteData};
  if (const int error =
          WriteAll(descriptor_, slot.bytes.get() + endJobFrom, slot.size - endJobFrom))
    return Failure{error, SpoolerCall::kEndJob};
  return std::nullopt;
}

void BackgroundWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return queued_ > 0 || stopping_; });
    if (queued_ == 0) return;
    // The oldest slot stays queued while it is written, so no one fills it.
    Slot& slot = slots_[first_];
    writing_ = true;
    lock.unlock();
    const std::optional<Failure> failure = WriteSlot(slot);
    slot.size = 0;
    slot.endJobFrom = kSlotSize;
    lock.lock();
    writing_ = false;
    if (failure) {
      failure_ = failure;
      queued_ = 0;
      changed_.notify_all();
      return;
    }
    first_ = (first_ + 1) % kSlots;
    --queued_;
    changed_.notify_all();
  }
}

void BackgroundWriter::Stop(bool drop) noexcept {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // The slot being written, if any, is finished; the rest is dropped.
    if (drop) queued_ = writing_ ? 1 : 0;
    changed_.notify_all();
  }
  thread_.join();
}

}  // namespace vorn
