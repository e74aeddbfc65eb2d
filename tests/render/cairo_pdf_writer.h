// The renderer's first PDF writer, drawing each page with cairo as the
// preview draws it: kept for the tests as the picture the listing writer's
// pages must match, pixel for pixel within a rasteriser's noise.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "render/page_content.h"
#include "render/page_painter.h"

namespace vorn::render::testing {

class CairoPdfWriter final : public PageSink {
 public:
  // Takes the PDF's bytes in order; answers false when they could not be
  // written. An exception it raises ends the document and passes on.
  using WriteFunction = std::function<bool(const unsigned char* data, std::size_t size)>;

  // title: the document's title; empty: none.
  explicit CairoPdfWriter(WriteFunction write, const std::string& title = {});
  ~CairoPdfWriter() override;
  CairoPdfWriter(const CairoPdfWriter&) = delete;
  CairoPdfWriter& operator=(const CairoPdfWriter&) = delete;

  // Writes one page. Raises an EInOutError when the sink refused bytes.
  void Page(const PageContent& page) override;
  // Ends the document (with one blank Letter page when no page came).
  // Raises as Page does.
  void Finish();

  std::uint64_t PagesWritten() const { return pages_; }

 private:
  static cairo_status_t WriteCallback(void* closure, const unsigned char* data, unsigned int size);
  bool Flush();
  void CheckStatus();

  WriteFunction write_;
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PagePainter painter_;
  std::vector<unsigned char> buffer_;  // joins cairo's many small writes
  std::exception_ptr writeError_;
  bool refused_ = false;
  std::uint64_t pages_ = 0;
};

}  // namespace vorn::render::testing
