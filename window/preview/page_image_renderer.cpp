#include "window/preview/page_image_renderer.h"

#include <cstdint>

#include "engine/base/interruption.h"
#include "render/page_image.h"

namespace vorn {

// cairo leaves the unused byte of its 24-bit pixels undefined; Qt's 32-bit
// RGB wants it set.
QImage DrawPage(const render::PageContent& page, double dpi) {
  const render::ImageSurface surface = render::RenderPageImage(page, dpi);
  const int width = cairo_image_surface_get_width(surface.get());
  const int height = cairo_image_surface_get_height(surface.get());
  const int stride = cairo_image_surface_get_stride(surface.get());
  const unsigned char* data = cairo_image_surface_get_data(surface.get());
  QImage image(width, height, QImage::Format_RGB32);
  if (image.isNull()) return image;
  for (int y = 0; y < height; ++y) {
    const auto* in =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    auto* out = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) out[x] = in[x] | 0xff000000u;
  }
  return image;
}

PageImageRenderer::PageImageRenderer(Done done) : done_(std::move(done)) {
  thread_ = std::thread([this] { Run(); });
}

PageImageRenderer::~PageImageRenderer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    pending_.reset();
  }
  wake_.notify_all();
  thread_.join();
}

void PageImageRenderer::Render(Request request) {
  {
    std::lock_guard lock(mutex_);
    pending_ = std::move(request);
  }
  wake_.notify_all();
}

void PageImageRenderer::Run() {
  BlockInterruptionInThisThread();
  for (;;) {
    Request request;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || pending_.has_value(); });
      if (stopping_) return;
      request = std::move(*pending_);
      pending_.reset();
    }
    QImage image;
    std::exception_ptr error;
    try {
      image = DrawPage(request.index->Page(request.page), request.dpi);
    } catch (...) {
      error = std::current_exception();
    }
    done_(request, std::move(image), error);
  }
}

}  // namespace vorn
