// /enc: through the built VornPrint: the listing read in each encoding, the
// line that counts the characters printed as "?", auto on valid and invalid
// UTF-8, a Latin-1 file, and unknown names. Each run prints to a file, so no
// print server is needed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "tests/console/console_rig.h"
#include "tests/console/vornprint_runner.h"

namespace vorn::testing {
namespace {

using console::Parameters;

const EncodingChoice kUtf8{false, {TextEncoding::Kind::Utf8, {}}};
const EncodingChoice kLatin1{false, {TextEncoding::Kind::Latin1, {}}};

struct EncodingCase {
  const char* what;
  Parameters switches;
  std::string name;  // of the file, in the scratch directory
  std::string text;
  std::optional<EncodingChoice> listedAs;  // how the listing reads the text; none: as bytes
  bool ibm;
  std::string lastLine;  // after "Found:"; empty: none
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.what; }

class Encoding : public ::testing::TestWithParam<EncodingCase> {
 protected:
  ScratchDir dir;
};

TEST_P(Encoding, ListsTheTextAsReadAndCountsWhatItCouldNotPrint) {
  const EncodingCase& c = GetParam();
  const std::string path = dir.Write(c.name, c.text);
  const std::string output = dir / "out.pcl";
  Parameters parameters = c.switches;
  parameters.insert(parameters.end(), {"/f:" + path, "/o:" + output});
  const ChildResult result = RunVornPrintProgram(VornPrintCall{parameters});
  // The program runs in the C locale: its terminal shows bytes 0x80-0x9F,
  // that character set's C1 controls, as "?". The listing has the path whole.
  std::string shown = path;
  for (char& b : shown)
    if (static_cast<unsigned char>(b) >= 0x80 && static_cast<unsigned char>(b) <= 0x9F) b = '?';
  EXPECT_EQ(result.out, kBanner + "Printing to file " + output + "\r\nfilename: " + shown +
                            "\r\nFound: " + shown + "\r\n" + c.lastLine);
  EXPECT_EQ(result.status, 0);
  ListingOptions options;
  options.IbmSymbolSet = c.ibm;
  options.Encoding = c.listedAs;
  EXPECT_EQ(ReadWholeFile(output), ExpectedListingOf(c.text, path, options));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Encoding,
    ::testing::Values(
        EncodingCase{"UTF-8, all printed",
                     {"/enc:utf-8"},
                     "main.c",
                     "Grüße ─┼─ “zitiert” – ok\n",
                     kUtf8,
                     true,
                     ""},
        EncodingCase{"UTF-8, three lost",
                     {"/ENC:UTF8"},
                     "Übersicht.txt",
                     "☠ ☢☣\n",
                     kUtf8,
                     true,
                     "3 characters could not be printed in the PC-8 symbol set\r\n"},
        EncodingCase{"UTF-8 in Roman-8, one lost",
                     {"/noibm", "-Enc:utf-8"},
                     "r.txt",
                     "Grüße ─ ☠\n",
                     kUtf8,
                     false,
                     "1 character could not be printed in the Roman-8 symbol set\r\n"},
        EncodingCase{"auto on valid UTF-8", {"/enc:auto"}, "a.txt", "Grüße\n", kUtf8, true, ""},
        // Latin-1 with a euro sign in UTF-8: not all UTF-8, so bytes.
        EncodingCase{"auto on invalid UTF-8",
                     {"/enc:AUTO"},
                     "b.txt",
                     "Gr\xfc\xdf"
                     "e \xe2\x82\xac\n",
                     std::nullopt,
                     true,
                     ""},
        // A C1 control of Latin-1 prints as "?".
        EncodingCase{"Latin-1",
                     {"/enc:latin1"},
                     "l.txt",
                     "Gr\xfc\xdf"
                     "e caf\xe9 \x85\n",
                     kLatin1,
                     true,
                     "1 character could not be printed in the PC-8 symbol set\r\n"},
        EncodingCase{"no switch: bytes", {}, "n.txt", "Grüße €\n", std::nullopt, true, ""}));

TEST(EncodingSwitch, AnUnknownNameIsAnErrorShownWithControlCharactersAsQuestionMarks) {
  struct Case {
    std::string parameter, shownName;
  };
  const Case cases[] = {
      {"/enc:klingon", "klingon"},
      {"/enc:", ""},
      {"/enc:utf-8//TRANSLIT", "utf-8//TRANSLIT"},
      {"/enc:x\x1b]0;title\x07\r\n", "x?]0;title???"},
  };
  ScratchDir dir;
  const std::string path = dir.Write("t.txt", "text\n");
  for (const Case& c : cases) {
    const ChildResult result =
        RunVornPrintProgram(VornPrintCall{{c.parameter, "/f:" + path, "/o:" + (dir / "out.pcl")}});
    EXPECT_EQ(
        MaskAddress(result.out),
        kBanner +
            "Exception Exception in module VornPrint at ########.\r\n"
            "Unknown text encoding \"" +
            c.shownName +
            "\": use utf-8, latin1, cp1252, auto, bytes or a name that iconv --list shows.\r\n"
            "\r\n")
        << c.parameter;
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(::access((dir / "out.pcl").c_str(), F_OK), 0) << c.parameter;
  }
}

}  // namespace
}  // namespace vorn::testing
