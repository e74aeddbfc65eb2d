// Draws preview pages on a thread of its own, one at a time. A request
// replaces any that has not begun, so paging quickly through a listing
// draws only the page it stops at.
#pragma once

#include <QImage>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "render/page_content.h"
#include "window/preview/listing_index.h"

namespace vorn {

// A laid-out page drawn on white at dpi pixels per inch.
QImage DrawPage(const render::PageContent& page, double dpi);

class PageImageRenderer {
 public:
  struct Request {
    std::shared_ptr<const ListingIndex> index;
    std::size_t page = 0;  // a complete page of the index
    double dpi = 96;
  };
  // Called on the renderer's thread with each page drawn, or with the
  // error that kept it from being drawn (and a null image).
  using Done = std::function<void(const Request& request, QImage image, std::exception_ptr error)>;

  explicit PageImageRenderer(Done done);
  // Waits for the page being drawn; drops requests not begun.
  ~PageImageRenderer();
  PageImageRenderer(const PageImageRenderer&) = delete;
  PageImageRenderer& operator=(const PageImageRenderer&) = delete;

  void Render(Request request);

 private:
  void Run();

  const Done done_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Request> pending_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace vorn
