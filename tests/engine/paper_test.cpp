// Paper by name and the system's paper, in libpaper's order.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <string>

#include "engine/base/ascii_case.h"
#include "engine/job/paper.h"
#include "tests/support/scratch_dir.h"

namespace vorn {
namespace {

TEST(Paper, NamesAndKeywordsGiveTheirSizes) {
  struct Case {
    const char* name;
    double width, height;  // points
    bool metric;
  };
  const Case cases[] = {
      {"letter", 612, 792, false},
      {"Letter", 612, 792, false},
      {"A4", 595.28, 841.89, true},
      {"legal", 612, 1008, false},
      {"executive", 522, 756, false},
      {"a3", 841.89, 1190.55, true},
      {"a5", 419.53, 595.28, true},
      {"b5", 498.9, 708.66, true},
      {"iso_a4_210x297mm", 595.28, 841.89, true},
      {"na_letter_8.5x11in", 612, 792, false},
      {"na_legal_8.5x14in", 612, 1008, false},
      {"jis_b5_182x257mm", 515.91, 728.5, true},
      {"custom_card_4x6in", 288, 432, false},
  };
  for (const Case& c : cases) {
    const auto paper = PaperByName(c.name);
    ASSERT_TRUE(paper) << c.name;
    EXPECT_NEAR(paper->widthPoints, c.width, 0.01) << c.name;
    EXPECT_NEAR(paper->heightPoints, c.height, 0.01) << c.name;
    EXPECT_EQ(paper->metric, c.metric) << c.name;
  }
  for (const char* unknown : {"", "a4x", "iso_a4", "na_x_0x11in", "na_x_8.5x11", "custom_x_8xin"})
    EXPECT_FALSE(PaperByName(unknown)) << unknown;
}

// Names fold by ASCII in every locale: in a Turkish one the C library folds
// "I" to itself (UTF-8) or to a dotless i (ISO 8859-9), never to "i".
TEST(Paper, NamesFoldTheirCaseTheSameInATurkishLocale) {
  const std::string before = std::setlocale(LC_ALL, nullptr);
  for (const char* locale : {"tr_TR.UTF-8", "tr_TR.ISO-8859-9"}) {
    SCOPED_TRACE(locale);
    ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << "the test set-up installs it";
    for (const char* name : {"EXECUTIVE", "LETTER", "HALFLETTER", "ISO_A4_210X297MM"}) {
      const std::optional<Paper> paper = PaperByName(name);
      EXPECT_TRUE(paper) << name;
      if (paper) {
        EXPECT_EQ(paper->widthPoints, PaperByName(LowerAscii(name))->widthPoints) << name;
      }
    }
  }
  std::setlocale(LC_ALL, before.c_str());
}

// Sets or clears an environment variable for one scope.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedVariable() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(Paper, SystemPaperComesFromPapersizeThenPaperconfThenLetter) {
  vorn::testing::ScratchDir dir;
  const std::string conf =
      dir.Write("papersize", "# the site's paper\n\n  Legal  # for the lawyers\n");
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    const char* papersize;
    std::string paperconf;
    const char* expected;
  };
  const Case cases[] = {
      {"a5", conf, "a5"},
      {nullptr, conf, "legal"},
      {"", conf, "legal"},
      {nullptr, dir / "missing", "letter"},
      {"no-such-paper", conf, "letter"},
      // Read only when a regular file, and only its first bytes: a device
      // would never end, a FIFO without a writer would wait for ever.
      {nullptr, "/dev/zero", "letter"},
      {nullptr, fifo, "letter"},
      {nullptr, dir.Write("big", std::string(1 << 20, ' ') + "legal\n"), "letter"},
      // A size no printer takes is no paper.
      {"custom_x_1e17x5mm", conf, "letter"},
  };
  for (const Case& c : cases) {
    ScopedVariable size("PAPERSIZE", c.papersize);
    ScopedVariable file("PAPERCONF", c.paperconf.c_str());
    EXPECT_EQ(SystemPaper().name, c.expected) << (c.papersize ? c.papersize : "(unset)");
  }
}

TEST(Paper, ListingPaperIsTheAskedThenTheDestinationsThenTheSystems) {
  const ScopedVariable system("PAPERSIZE", "a5");
  const Paper a4 = *PaperByName("a4");
  const Paper legal = *PaperByName("legal");
  EXPECT_EQ(ListingPaper(a4, legal), a4);
  EXPECT_EQ(ListingPaper(std::nullopt, legal), legal);
  EXPECT_EQ(ListingPaper(std::nullopt, std::nullopt), *PaperByName("a5"));
}

// Sizes outside what any printer takes (a side under 1 inch or over 1.5 m,
// infinite) are no paper, and say so; the ends of the range are paper.
TEST(Paper, SizesOutOfRangeAreNoPaper) {
  struct Case {
    const char* name;
    bool paper;
    bool outOfRange;
  };
  const Case cases[] = {
      {"custom_x_25.4x25.4mm", true, false},
      {"custom_x_1500x1500mm", true, false},
      {"custom_x_25x297mm", false, true},
      {"custom_x_210x1501mm", false, true},
      {"custom_x_1e17x5mm", false, true},
      {"custom_x_infx297mm", false, true},
      {"custom_x_0.5x11in", false, true},
      {"custom_x_nanx11in", false, false},
      {"a4", true, false},
      {"no-such-paper", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PaperByName(c.name).has_value(), c.paper) << c.name;
    EXPECT_EQ(PaperNameOutOfRange(c.name), c.outOfRange) << c.name;
  }
}

}  // namespace
}  // namespace vorn
