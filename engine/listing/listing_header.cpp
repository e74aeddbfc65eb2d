#include "engine/listing/listing_header.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/listing/transparent_data.h"

namespace vorn {
namespace {

constexpr std::size_t kPathLimit = 30;
constexpr std::int64_t kShortenedLength = 28;
constexpr const char* kEllipsis = "...";
constexpr std::int64_t kEllipsisLength = 3;
// Columns kept free after the date, when it follows a long file part, for a
// blank and a page label of up to 10 characters; in landscape the label ends
// one column before the last.
constexpr std::int64_t kLabelRoom = 11;
constexpr std::int64_t kLabelRoomLandscape = 12;
constexpr std::string_view kFileLabel = "  File: ";

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Inserts text in front of the byte at 1-based position; a position below 1
// counts as 1 and one past the end appends.
void InsertAt(std::string& line, const std::string& text, std::int64_t position) {
  std::int64_t index =
      std::clamp<std::int64_t>(position - 1, 0, static_cast<std::int64_t>(line.size()));
  line.insert(static_cast<std::size_t>(index), text);
}

// The bytes of a name that would command the printer or break the header
// line; a path may hold any byte but "/" and NUL.
bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

// The line with each control byte in the ranges (in order, apart) sent as
// transparent data; the rest copied in runs.
std::string WithTransparentControls(
    const std::string& line, std::initializer_list<std::pair<std::size_t, std::size_t>> ranges) {
  std::string sent;
  sent.reserve(line.size() + 2 * sizeof(TransparentByte));
  auto copied = line.begin();
  for (const auto& [begin, end] : ranges) {
    const auto rangeEnd = line.begin() + static_cast<std::ptrdiff_t>(end);
    for (auto control = std::find_if(line.begin() + static_cast<std::ptrdiff_t>(begin), rangeEnd,
                                     IsControlByte);
         control != rangeEnd; control = std::find_if(copied, rangeEnd, IsControlByte)) {
      sent.append(copied, control);
      // An ESC takes the byte after it along, as the text's own ESC does.
      auto taken = control + 1;
      while (taken != rangeEnd && taken[-1] == '\x1b') ++taken;
      for (auto byte = control; byte != taken; ++byte) {
        const TransparentByte piece = MakeTransparentByte(*byte);
        sent.append(piece.data(), piece.size());
      }
      copied = taken;
    }
  }
  sent.append(copied, line.end());
  return sent;
}

}  // namespace

std::string ShortenPath(const std::string& path) {
  if (std::none_of(path.begin(), path.end(), IsSeparator)) return {};
  if (path.size() < kPathLimit) return path;
  // The last separator before the final byte. When the only one is the final
  // byte itself, that one starts the tail: the result keeps the head of the
  // path, "..." and the separator, 28 bytes like any other shortened path.
  std::size_t cut = path.size() - 1;
  for (std::size_t i = path.size() - 1; i-- > 0;) {
    if (IsSeparator(path[i])) {
      cut = i;
      break;
    }
  }
  std::string tail = path.substr(cut);
  std::int64_t headLength = kShortenedLength - 3 - static_cast<std::int64_t>(tail.size());
  std::string head = headLength > 0 ? path.substr(0, static_cast<std::size_t>(headLength)) : "";
  return head + kEllipsis + tail;
}

std::string FormatListingDate(ListingVariant variant, const std::tm& when, const DateNames& names) {
  int hour12 = when.tm_hour % 12 == 0 ? 12 : when.tm_hour % 12;
  const char* marker = when.tm_hour < 12 ? "AM" : "PM";
  const DatePattern& pattern = ConventionsOf(variant).date;
  char clock[48];
  std::snprintf(clock, sizeof clock,
                pattern.twoDigitHour ? ", %04d%s%02d:%02d %s" : ", %04d%s%d:%02d %s",
                when.tm_year + 1900, pattern.beforeTime, hour12, when.tm_min, marker);
  return pattern.lead + names.weekday + ", " + names.month + " " + std::to_string(when.tm_mday) +
         clock;
}

HeaderLine ComposeHeaderLine(const std::string& path, const std::string& date, std::int32_t columns,
                             bool landscape) {
  const auto dateLength = static_cast<std::int64_t>(date.size());
  std::int64_t position = std::max<std::int64_t>(columns / 2 - dateLength / 2, 1);
  std::string shown = ShortenPath(path);
  if (static_cast<std::int64_t>(kFileLabel.size() + shown.size()) >= position) {
    // The date would fall into the file part: it follows the file part after
    // one blank instead, and ends early enough to leave a blank before a page
    // label of up to 10 characters. A path too long for that shows its end.
    const std::int64_t lastDateColumn = columns - (landscape ? kLabelRoomLandscape : kLabelRoom);
    const std::int64_t room = std::max<std::int64_t>(
        lastDateColumn - dateLength - 1 - static_cast<std::int64_t>(kFileLabel.size()),
        kEllipsisLength);
    if (static_cast<std::int64_t>(shown.size()) > room) {
      const auto kept = static_cast<std::size_t>(room - kEllipsisLength);
      shown = kEllipsis + path.substr(path.size() - kept);
    }
    position = static_cast<std::int64_t>(kFileLabel.size() + shown.size()) + 2;
  }
  HeaderLine header;
  header.text.assign(static_cast<std::size_t>(std::max(columns, 0)), ' ');
  InsertAt(header.text, std::string(kFileLabel) + shown, 1);
  header.pathBegin = kFileLabel.size();
  header.pathEnd = kFileLabel.size() + shown.size();
  InsertAt(header.text, date, position);
  header.dateBegin = static_cast<std::size_t>(position - 1);
  header.dateEnd = position + dateLength - 1;
  return header;
}

std::string ComposePageHeader(const HeaderLine& header, std::int64_t pageNumber,
                              std::int32_t columns, bool landscape) {
  const std::string label = "Page " + std::to_string(pageNumber);
  std::int64_t position = columns - static_cast<std::int64_t>(label.size()) + (landscape ? 0 : 1);
  // A label too long for the room after the date (from page 100000 on), or
  // one after a date too long for any room, follows the date after one
  // blank: neither is cut apart.
  position = std::max(position, header.dateEnd + 2);
  std::string pageHeader = header.text;
  InsertAt(pageHeader, label, position);
  // The label stands after the date, the date after the path. The date's
  // names come from the locale and, mapped to a symbol set, may hold control
  // codes too.
  return WithTransparentControls(pageHeader,
                                 {{header.pathBegin, header.pathEnd},
                                  {header.dateBegin, static_cast<std::size_t>(header.dateEnd)}});
}

std::size_t FormatLinePrefix(std::int64_t lineNumber, char (&out)[kLinePrefixCapacity]) {
  char digits[24];
  char* digitsEnd = std::to_chars(digits, digits + sizeof digits, lineNumber).ptr;
  char* next = out;
  for (auto length = digitsEnd - digits; length < 6; ++length) *next++ = ' ';
  *next++ = ' ';
  for (const char* d = digits; d != digitsEnd; ++d) *next++ = *d;
  *next++ = ':';
  *next++ = ' ';
  return static_cast<std::size_t>(next - out);
}

}  // namespace vorn
