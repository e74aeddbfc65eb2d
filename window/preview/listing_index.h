// The listing of one file, made by the engine exactly as the form's print
// run makes it, kept in an anonymous temporary file, with an index of its
// pages. The engine and the first pass over its bytes run on a thread of
// the index's own; a page can be laid out as soon as the next one has
// begun, alone, from its start, found from the index's checkpoint before
// it. Memory holds the page count and a bounded number of checkpoints
// (render/page_index.h), never the listing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/listing/clock.h"
#include "engine/text/file_reader.h"
#include "render/page_content.h"
#include "render/page_index.h"
#include "window/preview/anonymous_file.h"
#include "window/preview/preview_settings.h"

namespace vorn {

class ListingIndex {
 public:
  struct Progress {
    std::size_t pages = 0;  // complete pages, each ready to lay out
    bool finished = false;  // the listing has ended: pages is its count
    std::uint64_t fileBytesRead = 0;
    std::exception_ptr error;  // why the listing ended early; then finished
  };

  // Starts making the listing of path at once. onProgress is called on the
  // index's thread when the first page is complete, then at most every
  // 50 ms while pages come, and once at the end; it must not call back into
  // the index. clock and files must outlive the index.
  ListingIndex(std::string path, const PreviewSettings& settings, const Clock& clock,
               FileOpener& files, std::function<void()> onProgress);
  // Stops the listing and waits for its thread.
  ~ListingIndex();
  ListingIndex(const ListingIndex&) = delete;
  ListingIndex& operator=(const ListingIndex&) = delete;

  const std::string& Path() const { return path_; }
  const PreviewSettings& Settings() const { return settings_; }

  Progress Current() const;

  enum class Wait { kReady, kNoSuchPage };
  // Waits until page index (0-based) is complete. kNoSuchPage when the
  // listing ended without it, or the index was stopped.
  Wait WaitForPage(std::size_t index) const;

  // Lays out page index, which must be complete. Raises EInOutError when
  // the temporary file cannot be read.
  render::PageContent Page(std::size_t index) const;

  // Ends the listing where it is and waits for the thread; complete pages
  // stay available. Harmless when it has ended.
  void Stop();

 private:
  class Spooler;

  void Run(const Clock& clock, FileOpener& files);
  // The engine's bytes, in order: kept in the file, then indexed.
  void Take(const unsigned char* data, std::size_t size);
  void End(std::exception_ptr error);
  void Report(bool always);
  std::size_t CompletePages() const;

  const std::string path_;
  const PreviewSettings settings_;
  const std::function<void()> onProgress_;
  AnonymousFile file_;

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  render::PageIndexer indexer_;  // guarded by mutex_, as are the three below
  std::uint64_t length_ = 0;     // bytes kept and indexed
  bool finished_ = false;
  std::exception_ptr error_;

  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> fileBytesRead_{0};
  std::size_t pagesReported_ = 0;  // the thread's own
  std::int64_t lastReport_ = 0;    // the thread's own, steady clock in ms
  std::thread thread_;
};

}  // namespace vorn
