#include "render/pdf_page_stream.h"

#include <cmath>

#include "render/listing_font.h"
#include "render/pdf_number.h"

namespace vorn::render {
namespace {

void AppendFills(const PageContent& page, std::string& out) {
  // Fills of one grey as one path: a page's bars are one fill.
  for (std::size_t i = 0; i < page.fills.size(); ++i) {
    const double gray = page.fills[i].gray;
    bool drawnBefore = false;
    for (std::size_t j = 0; j < i && !drawnBefore; ++j) drawnBefore = page.fills[j].gray == gray;
    if (drawnBefore) continue;
    AppendPdfNumber(out, gray, 4);
    out += " g\n";
    for (std::size_t j = i; j < page.fills.size(); ++j) {
      const Fill& fill = page.fills[j];
      if (fill.gray != gray) continue;
      AppendPdfNumber(out, fill.x);
      out += ' ';
      AppendPdfNumber(out, page.heightPoints - fill.y - fill.height);
      out += ' ';
      AppendPdfNumber(out, fill.width);
      out += ' ';
      AppendPdfNumber(out, fill.height);
      out += " re\n";
    }
    out += "f\n";
  }
}

void AppendCode(std::string& out, std::uint8_t code) {
  if (code == '(' || code == ')' || code == '\\') {
    out += '\\';
  } else if (code == '\r') {
    // A bare carriage return in a string would be read as a line end.
    out += "\\r";
    return;
  }
  out += static_cast<char>(code);
}

// In thousandths of the font's em.
constexpr double kMostMoveInText = 10000;
// Wider gaps start the text again where it goes on.
constexpr double kMostBlanks = 40;

// Text is placed to a thousandth of a point.
constexpr double kTextUnit = 1000;

std::int64_t TextUnits(double value) { return std::llround(value * kTextUnit); }

void AppendTextUnits(std::string& out, std::int64_t value) {
  AppendPdfNumber(out, static_cast<double>(value) / kTextUnit);
}

}  // namespace

void WritePageStream(const PageContent& page, const std::vector<PdfGlyph>& glyphs, int fills,
                     std::string& out) {
  out.clear();
  bool anyGray = false;
  if (fills >= 0) {
    // A form keeps its colour to itself.
    out += '/' + FillsName(fills) + " Do\n";
  } else {
    AppendFills(page, out);
    for (const Fill& fill : page.fills) anyGray = anyGray || fill.gray != 0;
  }
  if (page.characters.empty()) return;
  const ListingFont& font = ListingFont::Get();
  if (anyGray) out += "0 g\n";
  out += "BT\n";
  // The line start as written, in text units.
  std::int64_t lineX = 0, lineY = 0, leading = 0;
  int shownFont = -1;  // the font, at shownSize
  std::uint32_t shownSize = 0;
  double across = 0;  // points a thousandth of the font's em moves across
  // The string being written: where it starts, whether it moves within,
  // and where the line step before it starts (npos: none).
  std::size_t shown = 0, stepAt = std::string::npos;
  bool open = false, moves = false;
  const auto close = [&] {
    if (!open) return;
    open = false;
    if (moves) {
      out.insert(shown, 1, '[');
      out += ")]TJ\n";
    } else if (stepAt != std::string::npos) {
      // The next line's string alone: shown by the operator that steps.
      out.erase(stepAt, 3);
      out += ")'\n";
    } else {
      out += ")Tj\n";
    }
  };
  for (const TextRun& run : page.runs) {
    const FontSize& size = page.fonts[run.font];
    double pen = 0;  // where the next glyph goes, as the reader will have it
    for (std::uint32_t i = run.first; i < run.first + run.count; ++i) {
      const PlacedCharacter& c = page.characters[i];
      const PdfGlyph glyph = glyphs[i];
      if (glyph.font != shownFont || run.font != shownSize) {
        close();
        const ListingFont::Scale scale = font.ScaleOf(glyph.face, size);
        out += '/';
        out += PdfFonts::NameOf(glyph.font);
        out += ' ';
        AppendPdfNumber(out, scale.up, 4);
        out += " Tf ";
        AppendPdfNumber(out, 100 * scale.across / scale.up, 5);
        out += " Tz\n";
        shownFont = glyph.font;
        shownSize = run.font;
        across = scale.across / 1000;
      }
      if (i == run.first || (c.x - pen) / size.advance > kMostBlanks ||
          (c.x - pen) / across > kMostMoveInText) {
        close();
        const std::int64_t x = TextUnits(c.x), y = TextUnits(page.heightPoints - run.baseline);
        stepAt = std::string::npos;
        if (x == lineX && y < lineY) {
          // The next line down: by the leading, set when it changes.
          if (lineY - y != leading) {
            leading = lineY - y;
            AppendTextUnits(out, leading);
            out += " TL\n";
          }
          stepAt = out.size();
          out += "T*\n";
        } else {
          AppendTextUnits(out, x - lineX);
          out += ' ';
          AppendTextUnits(out, y - lineY);
          out += " Td\n";
        }
        lineX = x;
        lineY = y;
        pen = static_cast<double>(x) / kTextUnit;
      }
      if (!open) {
        shown = out.size();
        out += '(';
        open = true;
        moves = false;
      }
      const double gap = c.x - pen;
      const double blanks = std::round(gap / size.advance);
      if (blanks >= 1 && blanks <= kMostBlanks && std::abs(gap - blanks * size.advance) < 1e-3) {
        // Blanks of whole columns as the font's space: the strings are
        // then the listing's lines, and compress as well as they do.
        out.append(static_cast<std::size_t>(blanks), static_cast<char>(PdfFonts::kSpaceCode));
        pen += blanks * size.advance;
      } else if (std::abs(gap) > 1e-4) {
        const std::int64_t move = std::llround(-gap / across);
        if (move != 0) {
          out += ')';
          AppendPdfInteger(out, move);
          out += '(';
          moves = true;
          pen -= static_cast<double>(move) * across;
        }
      }
      AppendCode(out, glyph.code);
      pen += size.advance;
    }
    close();
  }
  out += "ET\n";
}

}  // namespace vorn::render
