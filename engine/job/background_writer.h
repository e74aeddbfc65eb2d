// Writing a file on a thread of its own: the thread that makes the bytes
// hands them over in pieces and goes on making the next ones meanwhile.
//
// Pieces are written in the order given, each whole. The first write that
// fails stops the writing: nothing handed over after it reaches the file,
// and the failure (its reason and the spooler call of its piece) is what the
// next Write and Finish return. The thread blocks every signal, so that
// interrupting signals reach the thread that runs the print job. Memory is a
// fixed ring of slots, whatever the size of the file.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/job/buffered_spooler.h"

namespace vorn {

class BackgroundWriter {
 public:
  struct Failure {
    int error;  // errno of the failed write
    SpoolerCall call;
    bool operator==(const Failure&) const = default;
  };

  // Slots larger than the spooler's buffer: the thread wakes once for
  // several of its pieces.
  static constexpr std::size_t kSlotSize = 256 * 1024;
  static constexpr std::size_t kSlots = 4;
  static constexpr const char* kThreadName = "vorn-writer";

  // Starts the thread that writes to descriptor, which stays the caller's;
  // raises std::system_error when no thread can be started.
  explicit BackgroundWriter(int descriptor);
  // Stops without finishing: what is still queued is dropped.
  ~BackgroundWriter();
  BackgroundWriter(const BackgroundWriter&) = delete;
  BackgroundWriter& operator=(const BackgroundWriter&) = delete;

  // Copies the bytes, part of call, into slots (waiting for free ones) and
  // queues each slot that they fill. Returns the failure of an earlier write
  // instead, and then takes nothing.
  std::optional<Failure> Write(const char* data, std::size_t size, SpoolerCall call);

  // Queues the last slot, waits until every queued byte is written and ends
  // the thread; the first failure, if any.
  std::optional<Failure> Finish();

 private:
  // The bytes of EndJob come last: from endJobFrom on.
  struct Slot {
    std::unique_ptr<char[]> bytes{new char[kSlotSize]};
    std::size_t size = 0;
    std::size_t endJobFrom = kSlotSize;
  };

  void Run();
  // Writes slot, each call's bytes apart; the failure, if any.
  std::optional<Failure> WriteSlot(const Slot& slot) const;
  // Queues the slot being filled.
  void QueueFilled();
  // Ends the thread once it has written what is queued, or at once with
  // drop; waits for it.
  void Stop(bool drop) noexcept;

  const int descriptor_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Slot> slots_{kSlots};
  std::size_t first_ = 0;   // the oldest queued slot
  std::size_t queued_ = 0;  // slots queued or being written; the one after them is filled
  bool writing_ = false;    // the oldest slot is being written
  bool stopping_ = false;
  std::optional<Failure> failure_;
  std::thread thread_;
};

}  // namespace vorn
