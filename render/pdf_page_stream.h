// A page's content stream, written straight from the laid-out page: the
// fills as rectangles, one fill per grey (or a form of the document that
// holds them, where many pages have the same bars), then the text, each run of a
// line one text-showing array whose glyphs advance by one column, with
// the gaps of blanks as moves. Numbers are in points, rounded to a
// thousandth; the text's moves count from what was written, so rounding
// never adds up along a line or down a page.
#pragma once

#include <string>
#include <vector>

#include "render/page_content.h"
#include "render/pdf_fonts.h"

namespace vorn::render {

// glyphs: the font and code of each of page.characters; fills: the number
// of the document's form of fills that stands for the page's (B0, B1, ...),
// or -1 to draw them. Replaces out.
void WritePageStream(const PageContent& page, const std::vector<PdfGlyph>& glyphs, int fills,
                     std::string& out);

// A form's name in a page's resources.
inline std::string FillsName(int fills) { return "B" + std::to_string(fills); }

}  // namespace vorn::render
