// The renderer as a module of its own, which the programs load when they
// first make a PDF (loaded_pdf_converter.h): cairo and the libraries it
// needs are loaded then, not at every start. Its one entry makes a
// converter.
#include "render/pdf_converter.h"

extern "C" __attribute__((visibility("default"))) vorn::JobConverter* VornNewPdfConverter() {
  return new vorn::render::PdfConverter();
}
