// Header composition: shortened paths, both date patterns, the page label.
#include <gtest/gtest.h>

#include <clocale>

#include "engine/listing/listing_header.h"
#include "tests/support/fakes.h"

namespace vorn {
namespace {

TEST(ShortenPathTest, Table) {
  struct Case {
    std::string path, expected;
  };
  const Case cases[] = {
      {"C:\\SRC\\MAIN.TXT", "C:\\SRC\\MAIN.TXT"},
      {"MAIN.TXT", ""},
      {"C:\\Program Files\\Some Dir\\File.txt", "C:\\Program Files...\\File.txt"},
      {"C:\\Projects\\Listing\\Source\\Main.txt", "C:\\Projects\\List...\\Main.txt"},
      {"C:\\x\\" + std::string(40, 'n'), "...\\" + std::string(40, 'n')},
      // Linux paths: "/" separates as well.
      {"/home/ann/notes.txt", "/home/ann/notes.txt"},
      {"/home/ann/projects/listing/src/main.c", "/home/ann/projects.../main.c"},
      {"/home/ann/a\\b/very/long/name.txt", "/home/ann/a\\b/ve.../name.txt"},
      // The only separator is the last byte: the head of the path, "..." and
      // the separator, 28 bytes.
      {"C:" + std::string(30, 'd') + "\\", "C:" + std::string(22, 'd') + "...\\"},
      {std::string(28, 'x') + "/", std::string(28, 'x') + "/"},
      {std::string(29, 'x') + "/", std::string(24, 'x') + ".../"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShortenPath(c.path), c.expected) << c.path;
}

TEST(ListingDateTest, BothPatternsAroundTheClock) {
  std::setlocale(LC_ALL, "C");
  struct Case {
    int hour, minute;
    const char* window;
    const char* console;
  };
  const Case cases[] = {
      {14, 7, "Wednesday, March 5, 2003 at 2:07 PM", " Wednesday, March 5, 2003,  at  02:07 PM"},
      {0, 0, "Wednesday, March 5, 2003 at 12:00 AM", " Wednesday, March 5, 2003,  at  12:00 AM"},
      {12, 59, "Wednesday, March 5, 2003 at 12:59 PM", " Wednesday, March 5, 2003,  at  12:59 PM"},
      {9, 30, "Wednesday, March 5, 2003 at 9:30 AM", " Wednesday, March 5, 2003,  at  09:30 AM"},
  };
  for (const auto& c : cases) {
    testing::FixedClock clock(2003, 3, 5, c.hour, c.minute);
    const DateNames names = clock.NamesOf(clock.Now());
    EXPECT_EQ(FormatListingDate(ListingVariant::Window, clock.Now(), names), c.window);
    EXPECT_EQ(FormatListingDate(ListingVariant::Console, clock.Now(), names), c.console);
  }
}

TEST(HeaderTest, WorkedExampleOf133Columns) {
  const std::string date = "Wednesday, March 5, 2003 at 2:07 PM";
  HeaderLine header =
      ComposeHeaderLine("C:\\Projects\\Listing\\Source\\Main.txt", date, 133, false);
  std::string page1 = ComposePageHeader(header, 1, 133, false);
  ASSERT_EQ(page1.size(), 210u);
  std::string expected(210, ' ');
  expected.replace(2, 34, "File: C:\\Projects\\List...\\Main.txt");
  expected.replace(48, 35, date);
  expected.replace(127, 6, "Page 1");
  EXPECT_EQ(page1, expected);
}

TEST(HeaderTest, PageLabelEndsInTheSameColumnForEveryLength) {
  HeaderLine header = ComposeHeaderLine("/a/b.txt", "DATE", 80, false);
  struct Case {
    int page;
    bool landscape;
    std::size_t lastColumn;  // 1-based
  };
  const Case cases[] = {{1, false, 80},    {9, false, 80}, {10, false, 80},
                        {1234, false, 80}, {9, true, 79},  {10, true, 79}};
  for (const auto& c : cases) {
    std::string line = ComposePageHeader(header, c.page, 80, c.landscape);
    std::string label = "Page " + std::to_string(c.page);
    EXPECT_EQ(line.substr(c.lastColumn - label.size(), label.size()), label);
    EXPECT_EQ(line.size(), 80 + 8 + 8 + 4 + label.size());
  }
}

const std::string kConsoleDate = " Wednesday, March 5, 2003,  at  02:07 PM";  // 40
const std::string kWindowDate = "Wednesday, March 5, 2003 at 2:07 PM";        // 35

TEST(HeaderTest, WorkedExampleOfALongFilePartAt80Columns) {
  const std::string path = "/home/user/project/source/module/main_program.c";
  HeaderLine header = ComposeHeaderLine(path, kConsoleDate, 80, false);
  std::string line = ComposePageHeader(header, 1, 80, false);
  EXPECT_EQ(line.substr(0, 28), "  File: ...le/main_program.c");  // columns 1 to 28
  EXPECT_EQ(line.substr(28, 1), " ");
  EXPECT_EQ(line.substr(29, 40), kConsoleDate);  // columns 30 to 69
  EXPECT_EQ(line.substr(69, 5), "     ");
  EXPECT_EQ(line.substr(74, 6), "Page 1");  // columns 75 to 80
  EXPECT_EQ(line, std::string("  File: ...le/main_program.c ") + kConsoleDate + "     Page 1" +
                      std::string(74, ' '));
}

TEST(HeaderTest, LongFilePartIsFollowedByTheDateWhichLeavesRoomForTheLabel) {
  // A file part that reaches the date's column: the date follows it after
  // one blank and ends by Columns - 11 (portrait) or Columns - 12
  // (landscape); the path is cut to "..." and its end where it must be.
  struct Case {
    const char* what;
    std::string path, date;
    int columns;
    bool landscape;
    int page;
    std::string filePart;
  };
  const std::string veryLongName = "/data/" + std::string(60, 'n');
  const Case cases[] = {
      {"worked example, page 10", "/home/user/project/source/module/main_program.c", kConsoleDate,
       80, false, 10, "  File: ...le/main_program.c"},
      {"window date, cut", "/home/ann/projects/listing/src/main.c", kWindowDate, 80, false, 1,
       "  File: ...cts/listing/src/main.c"},
      {"landscape, no cut needed", "/home/ann/projects/listing/src/main.c", kConsoleDate, 105, true,
       1, "  File: /home/ann/projects.../main.c"},
      {"landscape, cut", veryLongName, kConsoleDate, 105, true, 99999,
       "  File: ..." + std::string(41, 'n')},
      {"short path, cut from the whole path", "/a/" + std::string(25, 'q'), kConsoleDate, 80, false,
       1, "  File: ..." + std::string(17, 'q')},
  };
  for (const auto& c : cases) {
    HeaderLine header = ComposeHeaderLine(c.path, c.date, c.columns, c.landscape);
    const std::string label = "Page " + std::to_string(c.page);
    std::string expected(c.columns + c.filePart.size() + c.date.size() + label.size(), ' ');
    expected.replace(0, c.filePart.size(), c.filePart);
    expected.replace(c.filePart.size() + 1, c.date.size(), c.date);
    const std::size_t labelEnd = c.columns - (c.landscape ? 1 : 0);  // 1-based
    expected.replace(labelEnd - label.size(), label.size(), label);
    EXPECT_EQ(ComposePageHeader(header, c.page, c.columns, c.landscape), expected) << c.what;
    // A blank stays between the date and a label of 10 characters.
    const std::size_t dateEnd = c.filePart.size() + 1 + c.date.size();  // 1-based
    EXPECT_LE(dateEnd, static_cast<std::size_t>(c.columns - (c.landscape ? 12 : 11))) << c.what;
  }
}

TEST(HeaderTest, ACutPathSendsItsControlBytesAsTransparentData) {
  // The cut falls after an ESC of the path; the ESC, the byte after it and
  // the line feed that are kept go out behind ESC "&p1X", each one column.
  const std::string path =
      "/home/\x1b"
      "Euser/project/source/mod\x1bule/main\nprog.c";
  HeaderLine header = ComposeHeaderLine(path, kConsoleDate, 80, false);
  const std::string t = "\x1b&p1X";
  EXPECT_EQ(ComposePageHeader(header, 1, 80, false), "  File: ...d" + t + "\x1b" + t + "ule/main" +
                                                         t + "\nprog.c " + kConsoleDate +
                                                         "     Page 1" + std::string(74, ' '));
}

TEST(HeaderTest, ControlBytesOfTheNameGoOutAsTransparentDataOneColumnEach) {
  // The name holds ESC E (a reset), a line feed, a tab, CR and DEL; laid out
  // in columns, each is one column and goes out behind ESC "&p1X", and so
  // does the byte after an ESC.
  struct Case {
    std::string path;
    std::string sentPath;
  };
  const std::string t = "\x1b&p1X";
  const Case cases[] = {
      {"/tmp/a\x1b"
       "E\nb.txt",
       "/tmp/a" + t + "\x1b" + t + "E" + t + "\nb.txt"},
      {"/tmp/\x1b\x1b%-12345X", "/tmp/" + t + "\x1b" + t + "\x1b" + t + "%-12345X"},
      {"/x/\t\r\x7f\x80\xff", "/x/" + t + "\t" + t + "\r" + t + "\x7f\x80\xff"},
  };
  for (const auto& c : cases) {
    HeaderLine header = ComposeHeaderLine(c.path, "DATE", 80, false);
    const std::string filePart = "  File: " + c.path;
    std::string columns(80 + filePart.size() + 4 + 6, ' ');
    columns.replace(0, filePart.size(), filePart);
    columns.replace(37, 4, "DATE");
    columns.replace(74, 6, "Page 1");
    EXPECT_EQ(ComposePageHeader(header, 1, 80, false),
              "  File: " + c.sentPath + columns.substr(filePart.size()))
        << c.sentPath;
  }
}

TEST(HeaderTest, ControlCodesOfTheDateGoOutAsTransparentData) {
  // A date mapped to a symbol set may hold codes below 32 and 127 (PC-8
  // prints pictures there); they are sent like the name's, one column each.
  const std::string t = "\x1b&p1X";
  HeaderLine header = ComposeHeaderLine("/a/\x1b.txt", "D\x01T\x7f", 80, false);
  std::string columns(80 + 16 + 4 + 6, ' ');
  columns.replace(0, 16, "  File: /a/\x1b.txt");
  columns.replace(37, 4, "D\x01T\x7f");
  columns.replace(74, 6, "Page 1");
  EXPECT_EQ(ComposePageHeader(header, 1, 80, false), "  File: /a/" + t + "\x1b" + t + ".txt" +
                                                         columns.substr(16, 21) + "D" + t +
                                                         "\x01T" + t + "\x7f" + columns.substr(41));
}

TEST(HeaderTest, DateStaysAtItsColumnUntilTheFilePartReachesIt) {
  // 64 columns and a 4-byte date: the date's column p is 32 - 2 = 30.
  struct Case {
    std::size_t pathLength;
    std::size_t dateColumn;  // 1-based
  };
  const Case cases[] = {
      {21, 30},  // file part of 29 bytes (p - 1): the date follows directly
      {22, 32},  // file part of 30 bytes reaches p: one blank, then the date
      {29, 39},
  };
  for (const auto& c : cases) {
    std::string path = "/ab/" + std::string(c.pathLength - 4, 'z');
    std::string filePart = "  File: " + path;
    HeaderLine header = ComposeHeaderLine(path, "DATE", 64, false);
    EXPECT_EQ(header.text.substr(0, filePart.size()), filePart);
    EXPECT_EQ(header.text.substr(c.dateColumn - 1, 4), "DATE") << c.pathLength;
    EXPECT_EQ(header.text.find_first_not_of(' ', filePart.size()), c.dateColumn - 1);
  }
}

}  // namespace
}  // namespace vorn
