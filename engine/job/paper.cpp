#include "engine/job/paper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "engine/base/ascii_case.h"

namespace vorn {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kMillimetresPerInch = 25.4;
constexpr const char* kSystemPaperFile = "/etc/papersize";

struct NamedSize {
  std::string_view name;
  double width, height;  // in millimetres when metric, else in inches
  bool metric;
  std::string_view keyword;  // as CUPS's media tables name the size
};

// libpaper's common names, sized as libpaper sizes them.
constexpr std::array<NamedSize, 13> kNamedSizes{{
    {"a3", 297, 420, true, "iso_a3_297x420mm"},
    {"a4", 210, 297, true, "iso_a4_210x297mm"},
    {"a5", 148, 210, true, "iso_a5_148x210mm"},
    {"a6", 105, 148, true, "iso_a6_105x148mm"},
    {"b4", 250, 353, true, "iso_b4_250x353mm"},
    {"b5", 176, 250, true, "iso_b5_176x250mm"},
    {"letter", 8.5, 11, false, "na_letter_8.5x11in"},
    {"legal", 8.5, 14, false, "na_legal_8.5x14in"},
    {"executive", 7.25, 10.5, false, "na_executive_7.25x10.5in"},
    {"note", 7.5, 10, false, "custom_7.5x10in_7.5x10in"},
    {"tabloid", 11, 17, false, "na_ledger_11x17in"},
    {"11x17", 11, 17, false, "na_ledger_11x17in"},
    {"halfletter", 5.5, 8.5, false, "na_invoice_5.5x8.5in"},
}};

Paper MakePaper(std::string name, double width, double height, bool metric,
                std::string_view keyword) {
  const double pointsPerUnit = metric ? kPointsPerInch / kMillimetresPerInch : kPointsPerInch;
  return {std::move(name), width * pointsPerUnit, height * pointsPerUnit, metric,
          std::string(keyword)};
}

std::optional<double> PositiveNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0)) return std::nullopt;
  return value;
}

// The size part of an IPP media keyword: WIDTHxHEIGHT followed by "mm" or
// "in", after the last underscore.
std::optional<Paper> PaperFromKeyword(const std::string& keyword) {
  const auto underscore = keyword.rfind('_');
  if (underscore == std::string::npos) return std::nullopt;
  std::string_view size = std::string_view(keyword).substr(underscore + 1);
  if (size.size() < 2) return std::nullopt;
  const std::string_view unit = size.substr(size.size() - 2);
  if (unit != "mm" && unit != "in") return std::nullopt;
  size.remove_suffix(2);
  const auto cross = size.find('x');
  if (cross == std::string_view::npos) return std::nullopt;
  const auto width = PositiveNumber(size.substr(0, cross));
  const auto height = PositiveNumber(size.substr(cross + 1));
  if (!width || !height) return std::nullopt;
  return MakePaper(keyword, *width, *height, unit == "mm", keyword);
}

// The most of a papersize file that is read: a paper's name is a word.
constexpr std::size_t kPaperFileLimit = 4096;

// The first word of a papersize file, without comments; nothing from a file
// that is not a regular one (a FIFO would wait for ever, a device never end)
// and no more than its first kPaperFileLimit bytes.
std::string FirstWordOfFile(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return {};
  struct stat status {};
  std::string text(kPaperFileLimit, '\0');
  ssize_t got = -1;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode))
    got = ::read(fd, text.data(), text.size());
  ::close(fd);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  std::istringstream file(text);
  std::string word;
  while (file >> word) {
    if (word[0] != '#') return word.substr(0, word.find('#'));
    std::string rest;
    std::getline(file, rest);
  }
  return {};
}

}  // namespace

bool PaperSizeInRange(const Paper& paper) {
  // A side from 1 inch to 1.5 metres: what printers take, and what the
  // page model counts in whole units without overflow.
  constexpr double kSmallest = kPointsPerInch;
  constexpr double kLargest = 1500 / kMillimetresPerInch * kPointsPerInch;
  auto sane = [](double side) { return side >= kSmallest && side <= kLargest; };
  return sane(paper.widthPoints) && sane(paper.heightPoints);
}

std::optional<Paper> PaperByName(std::string_view name) {
  const std::string lower = LowerAscii(name);
  for (const NamedSize& size : kNamedSizes)
    if (size.name == lower)
      return MakePaper(lower, size.width, size.height, size.metric, size.keyword);
  std::optional<Paper> paper = PaperFromKeyword(lower);
  if (paper && !PaperSizeInRange(*paper)) return std::nullopt;
  return paper;
}

bool PaperNameOutOfRange(std::string_view name) {
  const std::optional<Paper> paper = PaperFromKeyword(LowerAscii(name));
  return paper && !PaperSizeInRange(*paper);
}

namespace {

// Whole 300-per-inch dots, as HP's table counts the paper (A4's 297 mm are
// 3507 dots).
std::int64_t Dots(double points) {
  return static_cast<std::int64_t>(std::floor(points * 300 / 72 + 1e-6));
}

}  // namespace

std::int64_t LogicalPageInsetDots(const Paper& paper, bool landscape) {
  return paper.metric ? (landscape ? 59 : 71) : (landscape ? 60 : 75);
}

std::int64_t LogicalPageWidthDots(const Paper& paper, bool landscape) {
  const std::int64_t width = Dots(landscape ? paper.heightPoints : paper.widthPoints);
  return std::max<std::int64_t>(width - 2 * LogicalPageInsetDots(paper, landscape), 0);
}

std::int64_t PaperLengthDots(const Paper& paper, bool landscape) {
  return Dots(landscape ? paper.widthPoints : paper.heightPoints);
}

std::vector<std::string_view> CommonPaperNames() {
  std::vector<std::string_view> names;
  for (const NamedSize& size : kNamedSizes) names.push_back(size.name);
  return names;
}

std::string SystemPaperName() {
  if (const char* size = std::getenv("PAPERSIZE"); size != nullptr && *size != '\0') return size;
  if (const char* conf = std::getenv("PAPERCONF"); conf != nullptr && *conf != '\0')
    return FirstWordOfFile(conf);
  return FirstWordOfFile(kSystemPaperFile);
}

Paper SystemPaper() {
  if (auto paper = PaperByName(SystemPaperName())) return *paper;
  return *PaperByName("letter");
}

Paper ListingPaper(const std::optional<Paper>& requested,
                   const std::optional<Paper>& destinationDefault) {
  if (requested) return *requested;
  if (destinationDefault) return *destinationDefault;
  return SystemPaper();
}

}  // namespace vorn
