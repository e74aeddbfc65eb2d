// Saves a preview's listing as a PDF: every page as the preview lays it
// out, one after the other as the index finds them, written as a print job
// to the file through the engine's print-to-file spooler. So the PDF is
// written to a temporary file that replaces the target only when it is
// whole: a failure or a cancel never leaves half a file and never spoils
// an existing one. Runs on a thread of its own.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "window/preview/listing_index.h"

namespace vorn {

class PdfExport {
 public:
  struct Progress {
    std::size_t pagesWritten = 0;
    bool finished = false;  // the file is there, whole, or error says why not
    std::exception_ptr error;
  };

  // Starts at once. onProgress is called on the export's thread after each
  // page and once at the end.
  PdfExport(std::shared_ptr<ListingIndex> index, std::string path,
            std::function<void()> onProgress);
  // An export still running is cancelled (its index stopped, the file not
  // made) and waited for.
  ~PdfExport();
  PdfExport(const PdfExport&) = delete;
  PdfExport& operator=(const PdfExport&) = delete;

  const std::string& Path() const { return path_; }
  const std::shared_ptr<ListingIndex>& Index() const { return index_; }
  Progress Current() const;

 private:
  void Run();
  void Write();

  const std::shared_ptr<ListingIndex> index_;
  const std::string path_;
  const std::function<void()> onProgress_;
  std::atomic<bool> cancelled_{false};
  mutable std::mutex mutex_;
  Progress progress_;
  std::thread thread_;
};

}  // namespace vorn
