// PDFs of real listings, read back with poppler's pdfinfo and pdftotext:
// the page count the listing implies, the text of header, numbered and
// wrapped lines, and every character of both symbol sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/vorn_error.h"
#include "engine/text/symbol_sets.h"
#include "render/pcl_interpreter.h"
#include "render/pdf_writer.h"
#include "tests/render/render_rig.h"
#include "tests/support/error_of.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/utf8_of.h"

namespace vorn::render {
namespace {

using testing::ListingBytes;
using testing::PaperNamed;
using testing::Pdf;
using testing::RunTool;
using testing::WithTextLength;
using vorn::testing::ScratchDir;

struct PdfText {
  int pages = 0;
  std::vector<std::string> pageTexts;  // pdftotext -layout, page by page
};

PdfText ReadBack(const std::string& pdf) {
  ScratchDir dir;
  const std::string path = dir.Write("listing.pdf", pdf);
  PdfText result;
  const std::string info = RunTool({"pdfinfo", path});
  const auto at = info.find("Pages:");
  if (at != std::string::npos) result.pages = std::stoi(info.substr(at + 6));
  std::string text = RunTool({"pdftotext", "-layout", "-enc", "UTF-8", path, "-"});
  for (std::size_t start = 0; start < text.size();) {
    const auto end = text.find('\f', start);
    result.pageTexts.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return result;
}

// The pages a listing implies: a page header starts each page but those a
// form feed of the file starts (one that some text follows).
int ImpliedPages(const std::string& listing) {
  int headers = 0;
  for (auto at = listing.find("  File: "); at != std::string::npos;
       at = listing.find("  File: ", at + 1))
    ++headers;
  const auto text = listing.find("  File: ");
  int formFeeds = 0;
  for (auto at = listing.find('\f', text); at != std::string::npos; at = listing.find('\f', at + 1))
    if (at + 1 < listing.size()) ++formFeeds;
  return headers + formFeeds;
}

std::string Numbered(int count, const std::string& extra = {}) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "text of line " + std::to_string(i) + extra + "\n";
  return text;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(PdfOutput, PageCountsAreThoseTheListingImpliesOnLetterAndA4) {
  struct Case {
    const char* name;
    std::string content;
    bool landscape;
  };
  const Case cases[] = {
      {"empty", "", false},
      {"short", "one\ntwo\n", false},
      {"three pages", Numbered(200), false},
      {"landscape", Numbered(150), true},
      {"form feeds", Numbered(10) + "\f" + Numbered(100) + "\f\f" + Numbered(5) + "\f", false},
      {"tabs", "a\tb\tc\n\t\tindented\n", false},
      {"CR only", "first\rsecond\rthird", false},
      {"CR LF", Numbered(90, "\r"), false},
      {"long lines", Numbered(60, std::string(400, 'x')), false},
  };
  for (const Case& c : cases)
    for (const char* paper : {"letter", "a4"}) {
      SCOPED_TRACE(std::string(c.name) + " on " + paper);
      ListingOptions options;
      options.Landscape = c.landscape;
      const std::string listing =
          WithTextLength(ListingBytes(c.content, options), c.landscape ? 60 : 80);
      const PdfText pdf = ReadBack(Pdf(listing, PaperNamed(paper)));
      EXPECT_EQ(pdf.pages, ImpliedPages(listing));
    }
}

// The page's lines as pdftotext lays them out, each with its runs of blanks
// made one (its layout spaces words by estimate) and trimmed.
std::vector<std::string> NormalizedLines(const std::string& page) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i <= page.size(); ++i) {
    if (i == page.size() || page[i] == '\n') {
      if (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else if (page[i] != ' ' || (!line.empty() && line.back() != ' ')) {
      line += page[i];
    }
  }
  return lines;
}

bool HasLines(const std::vector<std::string>& lines, const std::vector<std::string>& expected) {
  return std::search(lines.begin(), lines.end(), expected.begin(), expected.end()) != lines.end();
}

TEST(PdfOutput, TextLayerGivesTheListingsLinesBack) {
  const std::string content =
      "first line\n\tTabbed\nshort\n" + std::string(200, 'w') + "\n" + Numbered(100);
  const std::string listing = WithTextLength(ListingBytes(content, ListingOptions()), 80);
  const PdfText pdf = ReadBack(Pdf(listing, PaperNamed("letter")));
  ASSERT_EQ(pdf.pages, 2);
  ASSERT_GE(pdf.pageTexts.size(), 2u);
  const auto page1 = NormalizedLines(pdf.pageTexts[0]);
  ASSERT_FALSE(page1.empty());
  EXPECT_EQ(page1[0], "File: /src/a.txt Wednesday, March 5, 2003, at 02:07 PM Page 1");
  // The numbered row takes 125 characters of the line, the rest follows the
  // indent. With its 9-character number that row is 134 columns, 8.04
  // inches; its last character starts left of the logical page's 8-inch
  // edge and so is printed, as on a printer.
  EXPECT_TRUE(
      HasLines(page1, {"", "1: first line", "2: Tabbed", "3: short", "4: " + std::string(125, 'w'),
                       std::string(75, 'w'), "5: text of line 1"}));
  // 78 text rows on page 1: line 4 took two, so source line 77 ends it.
  EXPECT_TRUE(HasLines(page1, {"77: text of line 73"}));
  EXPECT_FALSE(HasLines(page1, {"78: text of line 74"}));
  const auto page2 = NormalizedLines(pdf.pageTexts[1]);
  ASSERT_FALSE(page2.empty());
  EXPECT_EQ(page2[0], "File: /src/a.txt Wednesday, March 5, 2003, at 02:07 PM Page 2");
  EXPECT_TRUE(HasLines(page2, {"", "78: text of line 74", "79: text of line 75"}));
  EXPECT_TRUE(HasLines(page2, {"104: text of line 100"}));
}

// On A4 a compressed portrait row (133 columns of 1/16.66 inch, 7.98
// inches) is wider than the logical page (7.79 inches): a printer drops the
// columns that start past its edge, from 131 on, and so the end of the page
// label.
TEST(PdfOutput, OnA4TheColumnsPastTheLogicalPageAreLost) {
  const std::string listing = WithTextLength(ListingBytes("x\n", ListingOptions()), 80);
  const PdfText pdf = ReadBack(Pdf(listing, PaperNamed("a4")));
  ASSERT_EQ(pdf.pages, 1);
  EXPECT_EQ(NormalizedLines(pdf.pageTexts[0])[0],
            "File: /src/a.txt Wednesday, March 5, 2003, at 02:07 PM Pag");
}

struct WordBox {
  std::string word;
  double xMin = 0, yMax = 0;
};

// The words of page 1 with their boxes, as pdftotext -bbox finds them.
std::vector<WordBox> WordBoxes(const std::string& pdf) {
  ScratchDir dir;
  const std::string html =
      RunTool({"pdftotext", "-bbox", "-f", "1", "-l", "1", dir.Write("l.pdf", pdf), "-"});
  std::vector<WordBox> words;
  for (auto at = html.find("<word "); at != std::string::npos; at = html.find("<word ", at + 1)) {
    WordBox box;
    box.xMin = std::stod(html.substr(html.find("xMin=\"", at) + 6));
    box.yMax = std::stod(html.substr(html.find("yMax=\"", at) + 6));
    const auto open = html.find('>', at) + 1;
    box.word = html.substr(open, html.find('<', open) - open);
    words.push_back(box);
  }
  return words;
}

// The PDF places the text where the laid-out page has it: the header's
// "File:" in column 3, the first line's number in column 7 two lines lower.
TEST(PdfOutput, PdfTextStandsWhereThePclModelPutsIt) {
  struct Case {
    const char* paper;
    bool landscape;
    double left;  // the logical page's left edge, points
  };
  const Case cases[] = {
      {"letter", false, 18}, {"letter", true, 14.4}, {"a4", false, 17.04}, {"a4", true, 14.16}};
  const double column = 72 / 16.66, line = 9;
  for (const Case& c : cases) {
    ListingOptions options;
    options.Landscape = c.landscape;
    const auto words = WordBoxes(Pdf(ListingBytes("x\n", options), PaperNamed(c.paper)));
    ASSERT_GE(words.size(), 2u);
    const auto number =
        std::find_if(words.begin(), words.end(), [](const WordBox& w) { return w.word == "1:"; });
    ASSERT_NE(number, words.end());
    EXPECT_EQ(words[0].word, "File:");
    EXPECT_NEAR(words[0].xMin, c.left + 2 * column, 72.0 / 300) << c.paper;
    EXPECT_NEAR(number->xMin, c.left + 6 * column, 72.0 / 300) << c.paper;
    EXPECT_NEAR(number->yMax - words[0].yMax, 2 * line, 72.0 / 300) << c.paper;
  }
}

// Every code from 128 to 255 in rows of 16, through the listing.
std::string HighBytes() {
  std::string text;
  for (int row = 128; row < 256; row += 16) {
    for (int code = row; code < row + 16; ++code) text += static_cast<char>(code);
    text += "\n";
  }
  return text;
}

std::string Utf8Row(SymbolSet set, int row) {
  std::string out;
  for (int code = row; code < row + 16; ++code) {
    char32_t c = SymbolSetToUnicode(set, static_cast<unsigned char>(code));
    // Blanks; Roman-8's grave accent, which the font draws with ASCII's,
    // is still named as itself.
    if (c == 0 || c == U'\u00A0') c = U' ';
    out += vorn::testing::Utf8Of(c);
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

TEST(PdfOutput, BytesAbove127ComeBackAsTheSymbolSetsCharacters) {
  for (bool pc8 : {true, false}) {
    SCOPED_TRACE(pc8 ? "PC-8" : "Roman-8 (no symbol-set command)");
    ListingOptions options;
    options.IbmSymbolSet = pc8;
    const std::string listing = ListingBytes(HighBytes(), options);
    EXPECT_EQ(listing.find("\x1b(8U"), std::string::npos);
    const PdfText pdf = ReadBack(Pdf(listing, PaperNamed("letter")));
    ASSERT_EQ(pdf.pages, 1);
    const SymbolSet set = pc8 ? SymbolSet::Pc8 : SymbolSet::Roman8;
    for (int row = 128; row < 256; row += 16) {
      const std::string expected = Utf8Row(set, row);
      if (expected.find_first_not_of(' ') == std::string::npos) continue;  // Roman-8 128-159
      EXPECT_TRUE(Contains(pdf.pageTexts[0], expected)) << "row " << row << ": " << expected;
    }
  }
}

TEST(PdfOutput, PagesReachTheSinkAsTheyAreMadeAndFailuresAreReported) {
  const std::string listing =
      ListingBytes(Numbered(20000, " and some more words"), ListingOptions());
  std::size_t bytes = 0;
  std::vector<std::size_t> afterPage;
  {
    PdfWriter writer([&](const unsigned char*, std::size_t size) {
      bytes += size;
      return true;
    });
    struct Counting final : PageSink {
      PdfWriter& writer;
      std::vector<std::size_t>& afterPage;
      std::size_t& bytes;
      Counting(PdfWriter& w, std::vector<std::size_t>& a, std::size_t& b)
          : writer(w), afterPage(a), bytes(b) {}
      void Page(const PageContent& page) override {
        writer.Page(page);
        afterPage.push_back(bytes);
      }
    } counting(writer, afterPage, bytes);
    PclInterpreter interpreter(PaperNamed("letter"), &counting);
    interpreter.Feed(reinterpret_cast<const unsigned char*>(listing.data()), listing.size());
    interpreter.Finish();
    writer.Finish();
  }
  ASSERT_EQ(afterPage.size(), 257u);
  // The bytes of each page leave soon after it is made: before the end,
  // all but the last few pages are out.
  EXPECT_GT(afterPage[200], afterPage[50] * 3);
  EXPECT_GT(afterPage[256], bytes * 3 / 4);

  const auto render = [&](PdfWriter::WriteFunction write) {
    PdfWriter writer(std::move(write));
    PclInterpreter interpreter(PaperNamed("letter"), &writer);
    interpreter.Feed(reinterpret_cast<const unsigned char*>(listing.data()), listing.size());
    interpreter.Finish();
    writer.Finish();
  };
  std::size_t accepted = 0;
  EXPECT_EQ(vorn::testing::ErrorOf(
                [&] {
                  render([&](const unsigned char*, std::size_t size) {
                    accepted += size;
                    return accepted < 100000;
                  });
                },
                kEInOutError),
            "Cannot write the PDF");
  EXPECT_EQ(vorn::testing::ErrorOf(
                [&] {
                  render([](const unsigned char*, std::size_t) -> bool {
                    RaiseInOutError("Cannot write /x.pdf: No space left on device");
                  });
                },
                kEInOutError),
            "Cannot write /x.pdf: No space left on device");
}

}  // namespace
}  // namespace vorn::render
