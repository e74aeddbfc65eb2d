// The text, the file's name and the date's names in the locale's character
// set, through the built VornPrint without /enc: under the C locale, C.UTF-8,
// de_DE.UTF-8, fr_FR.UTF-8 and de_DE.ISO-8859-1, for the same UTF-8, Latin-1
// and PC-8 box-drawing files. Each listing is the reference model's, and
// what the header and the first line print is checked again against iconv's
// IBM437 (PC-8) conversion. Then man's overstrikes: bold and underlined
// words wrap where the plain words do.
#include <gtest/gtest.h>
#include <iconv.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/console/console_rig.h"
#include "tests/console/vornprint_runner.h"
#include "tests/reliability/engine_harness.h"

namespace vorn::testing {
namespace {

using reference::Settings;

// UTF-8 text as IBM437, the PC-8 set, by iconv: apart from the engine.
std::string AsPc8(const std::string& utf8) {
  const iconv_t converter = iconv_open("IBM437", "UTF-8");
  EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
  std::string in = utf8;
  std::string out(4 * utf8.size() + 4, '\0');
  char* inNext = in.data();
  std::size_t inLeft = in.size();
  char* outNext = out.data();
  std::size_t outLeft = out.size();
  EXPECT_NE(iconv(converter, &inNext, &inLeft, &outNext, &outLeft), static_cast<std::size_t>(-1))
      << utf8;
  iconv_close(converter);
  out.resize(out.size() - outLeft);
  return out;
}

const std::string kUtf8Text = "Grüße café ─┼─ € Привет\n";
const std::string kLatin1Text =
    "Gr\xFC\xDF"
    "e caf\xE9\n";
const std::string kPc8Text = "\xDA\xC4\xBF\n\xB3x\xB3\n\xC0\xC4\xD9\n";  // a box, in PC-8

struct LocaleCase {
  const char* locale;
  const char* fakeTime;
  Settings::Names names;
  std::string weekday, month;  // UTF-8; empty: English
  // How each of the three files is read.
  Settings::Encoding utf8, latin1, pc8;
  // What prints of the UTF-8 file's first line, as UTF-8; empty: not
  // checked by iconv (bytes the PC-8 set prints as other characters).
  std::string utf8Shown;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << c.locale; }

class SystemCharacterSet : public ::testing::TestWithParam<LocaleCase> {
 protected:
  ScratchDir dir;
};

TEST_P(SystemCharacterSet, TextNameAndDateAreReadInTheLocalesSet) {
  const LocaleCase& c = GetParam();
  struct File {
    const std::string& text;
    Settings::Encoding readAs;
    std::string shown;  // UTF-8 of the first line as it prints; empty: unchecked
  };
  const File files[] = {
      {kUtf8Text, c.utf8, c.utf8Shown},
      // Read as Latin-1 only in the Latin-1 locale; elsewhere its bytes are
      // other characters of PC-8.
      {kLatin1Text, c.latin1, c.names == Settings::Names::Latin1 ? "Grüße café" : ""},
      // Its bytes as they are but in the Latin-1 locale.
      {kPc8Text, c.pc8, c.names == Settings::Names::Latin1 ? "" : "┌─┐"},
  };
  for (const File& file : files) {
    SCOPED_TRACE(file.text);
    // The name in the locale's set: Latin-1 bytes in the Latin-1 locale.
    const std::string name = c.names == Settings::Names::Latin1 ? "caf\xE9.c" : "café.c";
    const std::string path = dir.Write(name, file.text);
    const std::string output = dir / "out.pcl";
    ChildRun run = FixedTimeRun(
        VornPrintCall{{"/f:" + path, "/o:" + output}, "", {std::string("LC_ALL=") + c.locale}});
    run.argv[1] = c.fakeTime;
    const ChildResult result = RunChild(run);
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    const std::string listing = ReadWholeFile(output);

    Settings settings;
    settings.encoding = file.readAs;
    settings.names = c.names;
    reference::Moment moment{2026, c.fakeTime[6] == '2' ? 2 : 3, 4, 3, 17, 5};
    if (!c.month.empty()) {
      moment.weekdayName = AsPc8(c.weekday);
      moment.monthName = AsPc8(c.month);
    }
    std::string expected;
    for (const std::string& write : reference::ExpectedWrites(file.text, settings, path, moment))
      expected += write;
    EXPECT_EQ(listing, expected);
    // The header as iconv has it: the name (its bytes in the C locale), and
    // the month outside the C locale.
    const std::string shownName = c.names == Settings::Names::Ascii ? name : AsPc8("café.c");
    EXPECT_NE(listing.find("/" + shownName + " "), std::string::npos) << listing;
    if (!c.month.empty()) {
      EXPECT_NE(listing.find(AsPc8(c.weekday + ", " + c.month + " 4, 2026")), std::string::npos);
    }
    if (!file.shown.empty()) {
      EXPECT_NE(listing.find("      1: " + AsPc8(file.shown)), std::string::npos) << listing;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Locales, SystemCharacterSet,
    ::testing::Values(
        // The C locale: every file's bytes, as they were always printed.
        LocaleCase{"C", "2026-03-04 17:05:00", Settings::Names::Ascii, "", "",
                   Settings::Encoding::Bytes, Settings::Encoding::Bytes, Settings::Encoding::Bytes,
                   ""},
        // UTF-8 where the whole file is, else the bytes (the PC-8 box).
        LocaleCase{"C.UTF-8", "2026-03-04 17:05:00", Settings::Names::Utf8, "", "",
                   Settings::Encoding::Automatic, Settings::Encoding::Automatic,
                   Settings::Encoding::Automatic, "Grüße café ─┼─ EUR Privet"},
        LocaleCase{"de_DE.UTF-8", "2026-03-04 17:05:00", Settings::Names::Utf8, "Mittwoch", "März",
                   Settings::Encoding::Automatic, Settings::Encoding::Automatic,
                   Settings::Encoding::Automatic, "Grüße café ─┼─ EUR Privet"},
        LocaleCase{"fr_FR.UTF-8", "2026-02-04 17:05:00", Settings::Names::Utf8, "mercredi",
                   "février", Settings::Encoding::Automatic, Settings::Encoding::Automatic,
                   Settings::Encoding::Automatic, "Grüße café ─┼─ EUR Privet"},
        // Latin-1: every byte a character of it, the name's too.
        LocaleCase{"de_DE.ISO-8859-1", "2026-03-04 17:05:00", Settings::Names::Latin1, "Mittwoch",
                   "März", Settings::Encoding::Latin1, Settings::Encoding::Latin1,
                   Settings::Encoding::Latin1, ""}));

// Runs a command, returning what it writes.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.append(buffer, got);
  ::pclose(pipe);
  return out;
}

// A word with every character in bold (X BS X) or underlined (_ BS X), as
// grotty writes them.
std::string Bold(const std::string& word) {
  std::string out;
  for (char c : word) out += std::string{c, '\b', c};
  return out;
}

// man's output prints as a pager shows it: a backspace takes the column
// back, so a row of bold and underlined words wraps where the same row of
// plain words does, and the listing is the plain one's with each "X BS" in
// the text lines.
TEST(Overstrike, ManOutputWrapsWhereThePlainTextDoes) {
  ScratchDir dir;
  const std::string page = dir.Write(
      "t.1",
      ".TH T 1\n.SH NAME\nt \\- a test page\n.SH DESCRIPTION\n.B Bold words\nand\n.I "
      "underlined words\nin a long paragraph that the formatter fills to the width of the "
      "line and breaks with a hyphen where a long word like extraordinarily-speci\\%fied "
      "falls.\n");
  std::string man =
      Output("GROFF_NO_SGR=1 MANWIDTH=200 groff -man -Tutf8 -rLL=190n " + page + " 2>/dev/null");
  // Without groff, a fixed sample of its output.
  if (man.find('\b') == std::string::npos)
    man = "T(1)\n\n" + Bold("NAME") + "\n       t \xE2\x80\x90 a test page\n\n" +
          Bold("DESCRIPTION") + "\n       " + Bold("Bold words") + " and _\bu_\bn_\bd_\be_\br " +
          std::string(150, 'x') + "\n";
  ASSERT_NE(man.find('\b'), std::string::npos);
  // The same text as a pager shows it: each overstruck character once.
  std::string plain;
  for (std::size_t i = 0; i < man.size(); ++i) {
    if (i + 1 < man.size() && man[i + 1] == '\b') {
      ++i;
      continue;
    }
    plain += man[i];
  }
  // A row long enough to wrap in a compressed portrait listing.
  const std::string tail = " " + std::string(140, 'y') + "\n";
  const std::string path = dir / "man.txt";
  const auto list = [&](const std::string& text) {
    dir.Write("man.txt", text);
    const ChildResult result = RunVornPrintProgram(
        VornPrintCall{{"/f:" + path, "/o:" + (dir / "out.pcl")}, "", {"LC_ALL=C.UTF-8"}});
    EXPECT_EQ(result.status, 0) << result.out;
    return ReadWholeFile(dir / "out.pcl");
  };
  const std::string overstruck = list(Bold("Bold") + " " + man + Bold("NAME") + tail);
  const std::string printed = list("Bold " + plain + "NAME" + tail);
  std::string shown;
  for (std::size_t i = 0; i < overstruck.size(); ++i) {
    if (i + 1 < overstruck.size() && overstruck[i + 1] == '\b') {
      ++i;
      continue;
    }
    shown += overstruck[i];
  }
  EXPECT_EQ(shown, printed);
  // The hyphen of UTF-8 prints as PC-8's "-", never as its bytes.
  EXPECT_EQ(overstruck.find("\xE2\x80\x90"), std::string::npos);
  // And the listing is the model's.
  Settings settings;
  settings.encoding = Settings::Encoding::Automatic;
  settings.names = Settings::Names::Utf8;
  std::string expected;
  for (const std::string& write :
       reference::ExpectedWrites(Bold("Bold") + " " + man + Bold("NAME") + tail, settings, path,
                                 reference::Moment{2026, 3, 4, 3, 17, 5}))
    expected += write;
  EXPECT_EQ(overstruck, expected);
}

}  // namespace
}  // namespace vorn::testing
