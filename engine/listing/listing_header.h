// The header line of a listing page: the file's shortened path, the date and
// time of printing, and the page label.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "engine/listing/clock.h"
#include "engine/listing/listing_options.h"

namespace vorn {

// The file part shown in the header: the path itself when shorter than 30
// bytes, else a 28-byte form with "..." before the last path component.
std::string ShortenPath(const std::string& path);

// The date and time in the variant's pattern, with the weekday and month
// names given.
std::string FormatListingDate(ListingVariant variant, const std::tm& when, const DateNames& names);

// The header text of one listing, composed once; each page inserts its label.
struct HeaderLine {
  // One byte per column, the path's bytes as they are.
  std::string text;
  // The date occupies the bytes [dateBegin, dateEnd) of text: dateEnd is
  // also the 1-based column of its last byte.
  std::size_t dateBegin = 0;
  std::int64_t dateEnd = 0;
  // The path shown occupies the bytes [pathBegin, pathEnd) of text.
  std::size_t pathBegin = 0;
  std::size_t pathEnd = 0;
};

// The file part ("  File: " and the shortened path) from column 1 and the
// date centred. A file part that reaches the date's column is followed by the
// date after one blank, the date ending at Columns - 11 at the latest
// (Columns - 12 in landscape); a path too long for that is shown as "..." and
// as many of its last bytes as fit.
HeaderLine ComposeHeaderLine(const std::string& path, const std::string& date, std::int32_t columns,
                             bool landscape);

// The header of page pageNumber as it is sent: the label "Page N" ends in
// the last column (portrait) or the one before it (landscape), and each
// control byte of the path and of the date (below 32, and 127) goes out as
// transparent data, still one column wide.
std::string ComposePageHeader(const HeaderLine& header, std::int64_t pageNumber,
                              std::int32_t columns, bool landscape);

// The prefix of a source line: the number right-aligned in 7 bytes (wider
// when it has more than six digits), then ": ". Returns its length.
inline constexpr std::size_t kLinePrefixCapacity = 32;
std::size_t FormatLinePrefix(std::int64_t lineNumber, char (&out)[kLinePrefixCapacity]);

}  // namespace vorn
