// The command line as the program reads it: parameters numbered from 1,
// read once into the run's switches. A switch is "-" or "/" followed by its
// name in any case. A "/x:" parameter is one whose second character is x in
// either case and which holds a ":" anywhere (its first character is not
// looked at); its value is everything from its fourth character on, wherever
// the ":" stands, and empty when the parameter is shorter. "/pages:" is the
// one exception: it is a switch of its own, never a "/p:" parameter.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/ascii_case.h"
#include "engine/job/document_format.h"

namespace vorn::console {

using Parameters = std::vector<std::string>;

// argv without the program itself; an empty argument is no parameter (the
// shell has already done the quoting).
Parameters ParametersFromArgv(int argc, const char* const* argv);

// What the parameters ask of a run. Where only one of a kind counts, it is
// the first; unknown switches (/landscape, /6lpi) and plain words change
// nothing. Values are kept as given, letter case included, even when empty.
struct Switches {
  // Not explicit: wherever switches are wanted, the parameters they are read
  // from may stand.
  Switches(const Parameters& parameters);
  Switches(std::initializer_list<std::string> parameters);

  bool listPrinters = false;  // /listprinters
  bool help = false;          // /h, /-h, /help or /-help

  // The listing options, each switch by itself.
  bool landscape = false;        // /land
  bool full = false;             // /full
  bool noIbm = false;            // /noibm
  bool sixLinesPerInch = false;  // /6dpi
  bool lines = false;            // /lines
  bool color = false;            // /color

  std::optional<SendAs> format;           // the first of /pdf and /pcl
  std::optional<std::string> media;       // from /media:NAME, "media" in any case
  std::optional<std::string> encoding;    // from /enc:NAME, "enc" in any case
  std::optional<std::string> copies;      // from /copies:N
  std::optional<std::string> sides;       // from /sides:one, long or short
  std::optional<std::string> pages;       // from /pages:RANGES
  std::optional<std::string> outputFile;  // the first "/o:" value
  std::optional<std::string> fileName;    // the first "/f:" value
  // Every "/p:" value in order: the first that selects a printer wins.
  std::vector<std::string> printerValues;
};

}  // namespace vorn::console
