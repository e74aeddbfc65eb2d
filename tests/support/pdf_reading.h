// A PDF as poppler's tools read it, for tests of what the programs made.
#pragma once

#include <string>

namespace vorn::testing {

struct PdfReading {
  bool accepted = false;  // pdfinfo and pdftotext both took it
  int pages = 0;
  std::string pageSize;  // pdfinfo's, e.g. "612 x 792 pts (letter)"
  std::string title;
  std::string text;  // pdftotext -layout, pages separated by form feeds
};

// Reads the PDF file at path with pdfinfo and pdftotext.
PdfReading ReadPdf(const std::string& path);

}  // namespace vorn::testing
