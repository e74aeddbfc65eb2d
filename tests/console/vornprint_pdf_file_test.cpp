// The built VornPrint writing files: a name ending in ".pdf" (any letter
// case) gets a PDF, any other the PCL; /pdf and /pcl say otherwise;
// /media: names the paper, else the system's; the same listing makes the
// same PDF; an unknown paper is reported before anything is written. No
// print server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/console/console_rig.h"
#include "tests/console/vornprint_runner.h"
#include "tests/support/pdf_reading.h"

namespace vorn::testing {
namespace {

using console::Parameters;

struct FileCase {
  std::string name;
  Parameters parameters;  // after /f:hello.txt
  std::string output;     // the file the listing goes to
  std::string systemPaper;
  std::string pageSize = "";  // empty: the PCL listing
  // The PCL listing's paper, as its logical page widths: Letter unless given.
  std::array<int, 2> pclPaper = {reference::kLetterWidthDots[0], reference::kLetterWidthDots[1]};
};

void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

class PdfFiles : public ::testing::TestWithParam<FileCase> {
 protected:
  void SetUp() override {
    hello = dir.Write("hello.txt", "Hello, file\r\n\tindented\r\n" + std::string(200, '=') + "\n");
  }

  ChildResult Print(const Parameters& parameters, const std::string& systemPaper) {
    Parameters all = {"/f:hello.txt"};
    all.insert(all.end(), parameters.begin(), parameters.end());
    return RunVornPrintProgram(VornPrintCall{all, dir.Path(), {"PAPERSIZE=" + systemPaper}});
  }
  std::string LinesUpToFound(const std::string& output) const {
    return kBanner + "Printing to file " + output + "\r\nfilename: hello.txt\r\nFound: " + hello +
           "\r\n";
  }

  ScratchDir dir;
  std::string hello;
};

TEST_P(PdfFiles, TheNameOrASwitchChoosesTheFormat) {
  const FileCase& c = GetParam();
  const ChildResult result = Print(c.parameters, c.systemPaper);
  EXPECT_EQ(result.out, LinesUpToFound(c.output));
  EXPECT_EQ(result.status, 0);
  const std::string written = ReadWholeFile(dir / c.output);
  if (c.pageSize.empty()) {
    ListingOptions options;
    options.Variant = ListingVariant::Console;
    EXPECT_EQ(written, ExpectedListing(hello, options, c.pclPaper));
    return;
  }
  const PdfReading pdf = ReadPdf(dir / c.output);
  EXPECT_TRUE(pdf.accepted);
  EXPECT_EQ(pdf.pages, 1);
  EXPECT_EQ(pdf.pageSize, c.pageSize);
  EXPECT_EQ(pdf.title, "hello.txt");
  // The header, with as much of the path as it has room for; its last
  // columns lie beyond the logical page of paper narrower than Letter, where
  // a printer clips them.
  const std::string header = pdf.text.substr(0, pdf.text.find('\n'));
  EXPECT_TRUE(header.starts_with("File: /") && header.find("/hello.txt ") != std::string::npos)
      << header;
  if (c.pageSize.starts_with("612 x")) {
    EXPECT_TRUE(header.ends_with("Page 1")) << header;
  }
  EXPECT_NE(pdf.text.find("2:         indented"), std::string::npos) << pdf.text;
  // Made again, byte for byte the same: nothing of the moment of the run.
  EXPECT_EQ(written.find("/CreationDate"), std::string::npos);
  ASSERT_EQ(Print(c.parameters, c.systemPaper).status, 0);
  EXPECT_EQ(ReadWholeFile(dir / c.output), written);
}

const std::string kLetter = "612 x 792 pts (letter)";
const std::string kA4 = "595.276 x 841.89 pts (A4)";

INSTANTIATE_TEST_SUITE_P(
    Names, PdfFiles,
    ::testing::Values(
        FileCase{"pdf on the system's letter", {"/o:out.pdf"}, "out.pdf", "letter", kLetter},
        FileCase{"pdf on the system's a4", {"/o:out.pdf"}, "out.pdf", "a4", kA4},
        FileCase{"suffix in capitals", {"/o:OUT.PDF"}, "OUT.PDF", "letter", kLetter},
        FileCase{
            "media over the system's paper", {"/o:out.Pdf", "/media:a4"}, "out.Pdf", "letter", kA4},
        FileCase{
            "media in capitals", {"-MEDIA:Legal", "/o:out.pdf"}, "out.pdf", "a4", "612 x 1008 pts"},
        FileCase{"media by its IPP name",
                 {"/o:out.pdf", "/media:iso_a5_148x210mm"},
                 "out.pdf",
                 "letter",
                 "419.528 x 595.276 pts"},
        FileCase{"other suffixes are PCL", {"/o:out.pdf.pcl"}, "out.pdf.pcl", "letter"},
        FileCase{"no suffix is PCL", {"/o:listing"}, "listing", "letter"},
        FileCase{"pcl over the suffix", {"/o:out.pdf", "/pcl"}, "out.pdf", "letter"},
        FileCase{"pdf over the suffix", {"/PDF", "/o:out.pcl"}, "out.pcl", "letter", kLetter},
        FileCase{"the first of pdf and pcl", {"/pcl", "/o:out.pdf", "/pdf"}, "out.pdf", "letter"},
        // PCL too is laid out for the paper: narrower rows on A4.
        FileCase{"media lays PCL out",
                 {"/o:out.pcl", "/media:a4"},
                 "out.pcl",
                 "letter",
                 "",
                 {reference::kA4WidthDots[0], reference::kA4WidthDots[1]}},
        FileCase{"pcl on the system's a4",
                 {"/o:out.pcl"},
                 "out.pcl",
                 "a4",
                 "",
                 {reference::kA4WidthDots[0], reference::kA4WidthDots[1]}}));

TEST_F(PdfFiles, APaperOutOfRangeIsReportedBeforeAnythingIsWritten) {
  for (const std::string media : {"custom_x_1e17x5mm", "custom_x_10x297mm"}) {
    SCOPED_TRACE(media);
    const ChildResult result = Print({"/o:out.pdf", "/media:" + media}, "letter");
    EXPECT_EQ(MaskAddress(result.out),
              kBanner +
                  "Exception Exception in module VornPrint at ########.\r\n"
                  "Paper size out of range for /media: " +
                  media + " (each side from 1 in to 1.5 m).\r\n\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
  }
}

TEST_F(PdfFiles, AnUnknownPaperIsReportedBeforeAnythingIsWritten) {
  for (const std::string media : {"a9", "iso_a4", "letterx", "0x0mm"}) {
    SCOPED_TRACE(media);
    const ChildResult result = Print({"/o:out.pdf", "/media:" + media}, "letter");
    EXPECT_EQ(MaskAddress(result.out),
              kBanner +
                  "Exception Exception in module VornPrint at ########.\r\n"
                  "Unknown paper size for /media: " +
                  media +
                  " (known: a3, a4, a5, a6, b4, b5, letter, legal, executive, note, tabloid, "
                  "11x17, halfletter, or an IPP media name such as iso_a4_210x297mm).\r\n\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
  }
}

// A bad /copies:, /sides: or /pages: value is reported before anything is
// written, as an unknown paper is.
TEST_F(PdfFiles, BadJobSettingsAreReportedBeforeAnythingIsWritten) {
  struct Case {
    std::string parameter;
    std::string message;
  };
  const std::string pages = " (pages from 1, such as 3-5,9 or 7- or -2)";
  const Case cases[] = {
      {"/copies:0", "Bad number of copies for /copies: 0 (1 to 999)"},
      {"/copies:1000", "Bad number of copies for /copies: 1000 (1 to 999)"},
      {"/copies:two", "Bad number of copies for /copies: two (1 to 999)"},
      {"/copies:", "Bad number of copies for /copies:  (1 to 999)"},
      {"/sides:both", "Unknown sides for /sides: both (known: one, long, short)"},
      {"/pages:5-3", "Bad page range for /pages: 5-3" + pages},
      {"/pages:0", "Bad page range for /pages: 0" + pages},
      {"/pages:1,,2", "Bad page range for /pages: 1,,2" + pages},
      {"/pages:-", "Bad page range for /pages: -" + pages},
      {"/pages:1-2-3", "Bad page range for /pages: 1-2-3" + pages},
      {"/pages:2147483648", "Bad page range for /pages: 2147483648" + pages},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.parameter);
    const ChildResult result = Print({"/o:out.pdf", c.parameter}, "letter");
    EXPECT_EQ(MaskAddress(result.out),
              kBanner + "Exception Exception in module VornPrint at ########.\r\n" + c.message +
                  ".\r\n\r\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "out.pdf"));
  }
}

// /pages: picks the pages of a listing to a file, PDF or PCL; a range past
// the listing's end prints nothing, reports so and leaves no file.
TEST_F(PdfFiles, PagesPickThePagesOfAListingToAFile) {
  std::string text;
  for (int line = 1; line <= 200; ++line) text += "line " + std::to_string(line) + "\n";
  dir.Write("long.txt", text);
  const auto run = [&](const Parameters& parameters) {
    return RunVornPrintProgram(VornPrintCall{parameters, dir.Path(), {"PAPERSIZE=letter"}});
  };
  ChildResult result = run({"/f:long.txt", "/o:two.pdf", "/pages:2,4-"});
  EXPECT_EQ(result.status, 0) << result.out;
  const PdfReading pdf = ReadPdf(dir / "two.pdf");
  EXPECT_TRUE(pdf.accepted);
  EXPECT_EQ(pdf.pages, 1);  // a listing of three pages
  EXPECT_NE(pdf.text.find("Page 2"), std::string::npos) << pdf.text;
  EXPECT_EQ(pdf.text.find("Page 1"), std::string::npos) << pdf.text;
  EXPECT_EQ(pdf.text.find("Page 3"), std::string::npos) << pdf.text;
  EXPECT_EQ(pdf.title, "long.txt");

  result = run({"/f:long.txt", "/o:last.pcl", "/pages:3", "/sides:long"});
  EXPECT_EQ(result.status, 0) << result.out;
  const std::string pcl = ReadWholeFile(dir / "last.pcl");
  EXPECT_TRUE(
      pcl.starts_with("\x1b"
                      "E\x1b&l1S"))
      << pcl.substr(0, 20);
  EXPECT_NE(pcl.find("Page 3"), std::string::npos);
  EXPECT_EQ(pcl.find("Page 2"), std::string::npos);
  EXPECT_EQ(pcl.find("  1: line 1\r\n"), std::string::npos);
  EXPECT_NE(pcl.find(": line 200"), std::string::npos);

  result = run({"/f:long.txt", "/o:none.pdf", "/pages:4-"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("No page of the listing is in the page range 4-: it has 3 pages."),
            std::string::npos)
      << result.out;
  EXPECT_FALSE(std::filesystem::exists(dir / "none.pdf"));
}

}  // namespace
}  // namespace vorn::testing
