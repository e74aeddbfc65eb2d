#include "render/pcl_interpreter.h"

#include <algorithm>
#include <cmath>

namespace vorn::render {
namespace {

using CharacterTable = std::array<char32_t, 256>;

constexpr unsigned char kRoman8Delete = 127;

CharacterTable MakeTable(SymbolSet set) {
  CharacterTable table{};
  for (int code = 0; code < 256; ++code)
    table[code] = SymbolSetToUnicode(set, static_cast<unsigned char>(code));
  // Roman-8 has no character at 127, where HP's fonts print a shaded box
  // (the set's table has none, as a text encoding must not have one).
  if (set == SymbolSet::Roman8) table[kRoman8Delete] = U'\u2592';
  return table;
}

const CharacterTable& TableOf(SymbolSet set) {
  static const CharacterTable roman8 = MakeTable(SymbolSet::Roman8);
  static const CharacterTable pc8 = MakeTable(SymbolSet::Pc8);
  return set == SymbolSet::Pc8 ? pc8 : roman8;
}

constexpr unsigned char kBackspace = 8, kTab = 9, kLineFeed = 10, kFormFeed = 12,
                        kCarriageReturn = 13, kShiftOut = 14, kShiftIn = 15;
constexpr int kLinePrinterTypeface = 0;
constexpr int kTabColumns = 8;
// Positions are sums of fractional column widths: a character that ends
// within this of the right edge still fits.
constexpr double kTolerance = 1e-6;
// A printer's memory is finite, and so is what a page or a macro may hold
// here: characters overstruck without end (backspaces, carriage returns
// without line feeds) or a macro definition never ended keep the memory
// flat; what goes past these is not drawn or not recorded.
constexpr std::size_t kMaxCharactersPerPage = std::size_t{1} << 20;
constexpr std::size_t kMaxFillsPerPage = std::size_t{1} << 16;
constexpr std::size_t kMaxMacroSteps = std::size_t{1} << 16;

// Printable when it arrives as text (not as transparent print data). HP's
// font types: Roman-8 is an 8-bit set of 192 characters, printable at 32
// to 127 and 160 to 255; PC-8 is one of 256, printable at every code but 0,
// 7 to 15 and 27, which are control codes there.
bool PrintableAsText(SymbolSet set, unsigned char code) {
  if (set == SymbolSet::Roman8) return (code >= 32 && code < 128) || code >= 160;
  return code != 0 && (code < 7 || code > 15) && code != 27;
}

// HP's shading levels print as patterns of 16 by 16 dots: an area fill of
// 3 to 10 % is a pattern with 8 of its 256 dots black, about 3 % ink, and so
// on. A page is drawn with the grey of the pattern's ink, which is as light
// as the printed pattern looks.
double ShadingGray(int percent) {
  constexpr std::pair<int, int> kLevels[] = {{0, 0},   {2, 4},    {10, 8},   {20, 32},
                                             {35, 64}, {55, 112}, {80, 168}, {99, 216}};
  int dots = 256;
  for (const auto& [upTo, black] : kLevels)
    if (percent <= upTo) {
      dots = black;
      break;
    }
  return 1.0 - dots / 256.0;
}

// A value as a whole number, held within PCL's range of values.
int Whole(double value) { return static_cast<int>(std::clamp(value, -32767.0, 32767.0)); }

bool Is(const PclCommand& c, char parameterized, char group, char parameter) {
  return c.parameterized == parameterized && c.group == group && c.parameter == parameter;
}

// The user default font: Courier, 10 characters per inch, 12 points, and
// the Roman-8 set, which a listing without a symbol-set command gets.
FontSelection DefaultFont() { return {}; }

// The line spacings a printer takes, in lines per inch.
bool IsLineSpacing(int lpi) {
  constexpr int kSpacings[] = {1, 2, 3, 4, 6, 8, 12, 16, 24, 48};
  return std::find(std::begin(kSpacings), std::end(kSpacings), lpi) != std::end(kSpacings);
}

constexpr Units kDefaultVmi = kUnitsPerInch / 6;

// Blanks advance the cursor and leave nothing to draw.
bool LeavesInk(char32_t character) { return character > U' ' && character != U'\u00A0'; }

}  // namespace

bool MacroStep::operator==(const MacroStep& other) const {
  return kind == other.kind && byte == other.byte &&
         command.parameterized == other.command.parameterized &&
         command.group == other.command.group && command.parameter == other.command.parameter &&
         command.value == other.command.value && command.signedValue == other.command.signedValue;
}

PclInterpreter::PclInterpreter(Paper paper, PageSink* sink)
    : paper_(std::move(paper)), sink_(sink) {
  Reset();
}

void PclInterpreter::Feed(const unsigned char* data, std::size_t size) {
  parser_.Feed(data, size, *this);
}

void PclInterpreter::Finish() {
  if (state_.pageMarked) PrintPage();
}

void PclInterpreter::Restore(const Snapshot& snapshot) {
  parser_ = snapshot.parser;
  state_ = snapshot.printer;
  page_.Clear();
}

// ---------------------------------------------------------------- events

void PclInterpreter::Text(const unsigned char* bytes, std::size_t count) {
  if (state_.definingMacro) {
    for (std::size_t i = 0; i < count; ++i) Record({MacroStep::Kind::Text, bytes[i], {}});
    return;
  }
  const SymbolSet set = state_.fonts[state_.activeFont].symbolSet;
  const double hmi = state_.hmi;
  double x = state_.cursor.x;
  if (sink_ == nullptr) {
    // Only the cursor matters while pages are just being found.
    for (std::size_t i = 0; i < count && StartsOnPage(x); ++i)
      if (PrintableAsText(set, bytes[i])) {
        x += hmi;
        state_.pageMarked = true;
      }
    state_.cursor.x = StopAtEdge(x);
    return;
  }
  const CharacterTable& table = TableOf(set);
  const double left = static_cast<double>(state_.page.left);
  const std::size_t runIndex = OpenRun();
  const bool room = page_.characters.size() + count <= kMaxCharactersPerPage;
  // With end-of-line wrap off (the default) a character is printed when it
  // starts left of the right margin, the logical page's edge, even where it
  // reaches past it; from the edge on characters are discarded and the
  // cursor stays there (HP's printers, and GhostPCL, do so; a listing's
  // first row of a wrapped line ends just past the edge).
  for (std::size_t i = 0; i < count && StartsOnPage(x); ++i) {
    const unsigned char code = bytes[i];
    if (!PrintableAsText(set, code)) continue;
    const char32_t character = table[code];
    if (room && LeavesInk(character))
      page_.characters.push_back({character, (left + x) / kUnitsPerPoint});
    x += hmi;
    state_.pageMarked = true;
  }
  state_.cursor.x = StopAtEdge(x);
  CloseRun(runIndex);
}

bool PclInterpreter::StartsOnPage(double x) const {
  return x < static_cast<double>(state_.page.width) - kTolerance;
}

double PclInterpreter::StopAtEdge(double x) const {
  return std::min(x, static_cast<double>(state_.page.width));
}

void PclInterpreter::PrintCharacter(char32_t character) {
  const double x = state_.cursor.x;
  if (!StartsOnPage(x)) return;
  if (sink_ != nullptr && LeavesInk(character) && page_.characters.size() < kMaxCharactersPerPage) {
    const std::size_t runIndex = OpenRun();
    page_.characters.push_back(
        {character, (static_cast<double>(state_.page.left) + x) / kUnitsPerPoint});
    CloseRun(runIndex);
  }
  state_.cursor.x = StopAtEdge(x + state_.hmi);
  state_.pageMarked = true;
}

// The run that characters at the cursor in the current font go on: the
// last one when it matches, else a new one.
std::size_t PclInterpreter::OpenRun() {
  const std::uint32_t font = CurrentFontIndex();
  const double baseline = state_.cursor.y / kUnitsPerPoint;
  if (page_.runs.empty() || page_.runs.back().font != font ||
      page_.runs.back().baseline != baseline)
    page_.runs.push_back({font, baseline, static_cast<std::uint32_t>(page_.characters.size()), 0});
  return page_.runs.size() - 1;
}

void PclInterpreter::CloseRun(std::size_t runIndex) {
  TextRun& run = page_.runs[runIndex];
  run.count = static_cast<std::uint32_t>(page_.characters.size()) - run.first;
  if (run.count == 0) page_.runs.pop_back();
}

void PclInterpreter::Control(unsigned char byte) {
  if (state_.definingMacro) {
    Record({MacroStep::Kind::Control, byte, {}});
    return;
  }
  switch (byte) {
    case kCarriageReturn:
      state_.cursor.x = 0;
      return;
    case kLineFeed:
      LineFeed();
      return;
    case kFormFeed:
      FormFeed();
      return;
    case kBackspace:
      state_.cursor.x = std::max(0.0, state_.cursor.x - state_.hmi);
      return;
    case kTab:
      if (state_.hmi > 0) {
        // Stops every 8 columns from the left margin, none past the right.
        const double stop = kTabColumns * state_.hmi;
        const double next = (std::floor(state_.cursor.x / stop + kTolerance) + 1) * stop;
        state_.cursor.x = std::min(next, static_cast<double>(state_.page.width));
      }
      return;
    case kShiftOut:
    case kShiftIn:
      state_.activeFont = byte == kShiftOut ? 1 : 0;
      UpdateHmi();
      return;
    default: {
      // Other codes below 32 print where the set has them as characters
      // (PC-8); elsewhere they do nothing.
      const SymbolSet set = state_.fonts[state_.activeFont].symbolSet;
      if (PrintableAsText(set, byte)) PrintCharacter(TableOf(set)[byte]);
      return;
    }
  }
}

void PclInterpreter::TwoCharacter(unsigned char byte) {
  if (state_.definingMacro) {
    Record({MacroStep::Kind::TwoCharacter, byte, {}});
    return;
  }
  if (byte == 'E') Reset();
}

void PclInterpreter::TransparentData(const unsigned char* bytes, std::size_t count) {
  if (state_.definingMacro) {
    for (std::size_t i = 0; i < count; ++i)
      Record({MacroStep::Kind::TransparentData, bytes[i], {}});
    return;
  }
  // Every code prints its character, a space where the set has none.
  const CharacterTable& table = TableOf(state_.fonts[state_.activeFont].symbolSet);
  for (std::size_t i = 0; i < count; ++i) PrintCharacter(table[bytes[i]]);
}

void PclInterpreter::Command(const PclCommand& c) {
  if (state_.definingMacro) {
    if (Is(c, '&', 'f', 'X') && Whole(c.value) == 1)
      EndMacroDefinition();
    else
      Record({MacroStep::Kind::Command, 0, c});
    return;
  }
  const int whole = Whole(c.value);
  if (Is(c, '&', 'l', 'O')) {
    if (whole == 0 || whole == 1) SetOrientation(whole == 1);
  } else if (Is(c, '&', 'l', 'D')) {
    if (IsLineSpacing(whole) && c.value == whole) {
      state_.vmi = kUnitsPerInch / whole;
      // Before anything is printed or moved on the page, its first line
      // follows the new spacing.
      if (state_.atFirstLine && !state_.pageMarked) state_.cursor.y = FirstLine();
    }
  } else if (Is(c, '&', 'l', 'F')) {
    // The text length in lines at the current line spacing; ignored when it
    // would reach past the logical page.
    const Units length = static_cast<Units>(whole) * state_.vmi;
    if (whole >= 1 && state_.topMargin + length <= state_.page.length) state_.textLength = length;
  } else if (c.parameterized == '(' && c.group == 0 && c.parameter == 'U') {
    if (c.value == 8) state_.fonts[0].symbolSet = SymbolSet::Roman8;
    if (c.value == 10) state_.fonts[0].symbolSet = SymbolSet::Pc8;
  } else if (c.parameterized == ')' && c.group == 0 && c.parameter == 'U') {
    if (c.value == 8) state_.fonts[1].symbolSet = SymbolSet::Roman8;
    if (c.value == 10) state_.fonts[1].symbolSet = SymbolSet::Pc8;
  } else if ((c.parameterized == '(' || c.parameterized == ')') && c.group == 's') {
    SelectFont(c.parameterized == '(' ? 0 : 1, c);
  } else if (Is(c, '&', 'a', 'V')) {
    // Decipoints, to a tenth: absolute from the top margin, or relative
    // with a sign; held within the logical page.
    const double move = std::round(c.value * 10) / 10 * kUnitsPerDecipoint;
    const double y = c.signedValue ? state_.cursor.y + move : state_.topMargin + move;
    state_.cursor.y = std::clamp(y, 0.0, static_cast<double>(state_.page.length));
    state_.atFirstLine = false;
  } else if (Is(c, '&', 'a', 'C')) {
    // Columns of the current column width: absolute from the left margin,
    // or relative with a sign; held within the logical page.
    const double move = c.value * state_.hmi;
    const double x = c.signedValue ? state_.cursor.x + move : move;
    state_.cursor.x = std::clamp(x, 0.0, static_cast<double>(state_.page.width));
  } else if (Is(c, '&', 'f', 'S')) {
    if (whole == 0 && state_.cursorDepth < static_cast<int>(state_.cursorStack.size()))
      state_.cursorStack[state_.cursorDepth++] = state_.cursor;
    else if (whole == 1 && state_.cursorDepth > 0) {
      state_.cursor = state_.cursorStack[--state_.cursorDepth];
      state_.atFirstLine = false;
    }
  } else if (Is(c, '&', 'f', 'Y')) {
    state_.macroId = whole;
  } else if (Is(c, '&', 'f', 'X')) {
    MacroControl(whole);
  } else if (Is(c, '*', 'c', 'A')) {
    if (c.value >= 0 && c.value <= 32767) state_.rectangleWidthDots = c.value;
  } else if (Is(c, '*', 'c', 'V')) {
    if (c.value >= 0 && c.value <= 32767) state_.rectangleHeightDecipoints = c.value;
  } else if (Is(c, '*', 'c', 'G')) {
    state_.areaFill = whole;
  } else if (Is(c, '*', 'c', 'P')) {
    FillRectangle(whole);
  }
  // Anything else, ESC "*v#S" (colour) among them, has no effect on a
  // grey-scale page.
}

// ---------------------------------------------------------------- macros

void PclInterpreter::Record(MacroStep step) {
  if (state_.definition.size() < kMaxMacroSteps) state_.definition.push_back(step);
}

void PclInterpreter::EndMacroDefinition() {
  state_.definingMacro = false;
  // A macro sent again with the same steps keeps sharing the first copy.
  auto found = std::find_if(state_.macros.begin(), state_.macros.end(),
                            [&](const auto& m) { return m.first == state_.macroId; });
  if (found != state_.macros.end() && *found->second == state_.definition) {
    state_.definition.clear();
    return;
  }
  auto macro = std::make_shared<const Macro>(std::move(state_.definition));
  state_.definition = Macro();
  if (found != state_.macros.end())
    found->second = std::move(macro);
  else
    state_.macros.emplace_back(state_.macroId, std::move(macro));
}

void PclInterpreter::MacroControl(int operation) {
  switch (operation) {
    case 0:  // start a definition
      state_.definingMacro = true;
      state_.definition.clear();
      return;
    case 4:  // run as an overlay on every page printed from now on
      state_.overlayEnabled = true;
      state_.overlayMacroId = state_.macroId;
      return;
    case 5:
      state_.overlayEnabled = false;
      return;
    default:
      return;
  }
}

// The overlay runs as the last thing of printing a page, in the overlay
// environment: the user defaults but for the page's size and orientation
// and the cursor stack. The printer keeps the page's environment and gives
// it back afterwards; the cursor and its stack are no part of it (HP: not
// saved, not restored). The cursor is homed first, so the overlay draws
// from the page's top-left corner wherever the page left the cursor, and
// the next page goes on where the overlay left it. An overlay cannot print
// a page: what would eject one (a form feed, a line feed past the text
// area, a new orientation, a reset) is left undone.
void PclInterpreter::RunOverlay() {
  if (!state_.overlayEnabled || runningOverlay_) return;
  auto found = std::find_if(state_.macros.begin(), state_.macros.end(),
                            [&](const auto& m) { return m.first == state_.overlayMacroId; });
  if (found == state_.macros.end()) return;
  const std::shared_ptr<const Macro> macro = found->second;
  const PrinterState saved = state_;
  state_.fonts = {DefaultFont(), DefaultFont()};
  state_.activeFont = 0;
  state_.vmi = kDefaultVmi;
  SetDefaultPageFormat();
  UpdateHmi();
  state_.rectangleWidthDots = 0;
  state_.rectangleHeightDecipoints = 0;
  state_.areaFill = 0;
  state_.cursor = {0, FirstLine()};
  state_.atFirstLine = true;
  runningOverlay_ = true;
  for (const MacroStep& step : *macro) {
    switch (step.kind) {
      case MacroStep::Kind::Text:
        Text(&step.byte, 1);
        break;
      case MacroStep::Kind::Control:
        Control(step.byte);
        break;
      case MacroStep::Kind::TwoCharacter:
        break;  // a reset would end the page the overlay draws on
      case MacroStep::Kind::Command:
        Command(step.command);
        break;
      case MacroStep::Kind::TransparentData:
        TransparentData(&step.byte, 1);
        break;
    }
  }
  runningOverlay_ = false;
  const CursorPosition cursor = state_.cursor;
  const auto stack = state_.cursorStack;
  const int depth = state_.cursorDepth;
  state_ = saved;
  state_.cursor = cursor;
  state_.cursorStack = stack;
  state_.cursorDepth = depth;
  state_.atFirstLine = false;
}

// ---------------------------------------------------------------- page

void PclInterpreter::Reset() {
  const bool printed = state_.pageMarked;
  if (printed) PrintPage();
  state_ = PrinterState();
  state_.fonts = {DefaultFont(), DefaultFont()};
  state_.vmi = kDefaultVmi;
  state_.page = LogicalPageOf(paper_, false);
  SetDefaultPageFormat();
  UpdateHmi();
  PlaceFirstLine();
  if (printed) NotifyPageStart();
}

// A new orientation prints the page, sets the page format to its defaults
// for the new logical page and ends the overlay; sending the orientation
// in force changes nothing.
void PclInterpreter::SetOrientation(bool landscape) {
  if (landscape == state_.landscape || runningOverlay_) return;
  const bool printed = state_.pageMarked;
  if (printed) PrintPage();
  state_.landscape = landscape;
  state_.page = LogicalPageOf(paper_, landscape);
  SetDefaultPageFormat();
  state_.overlayEnabled = false;
  state_.cursor.x = 0;
  PlaceFirstLine();
  if (printed) NotifyPageStart();
}

void PclInterpreter::SetDefaultPageFormat() {
  state_.topMargin = DefaultTopMargin(state_.page);
  state_.textLength = DefaultTextLength(state_.page, state_.topMargin);
}

void PclInterpreter::SelectFont(int slot, const PclCommand& c) {
  FontSelection& font = state_.fonts[slot];
  switch (c.parameter) {
    case 'H':
      if (c.value > 0) font.pitch = c.value;
      break;
    case 'V':
      if (c.value > 0) font.height = c.value;
      break;
    case 'T':
      font.typeface = Whole(c.value);
      break;
    default:
      break;  // spacing, style and weight: every font here is upright and fixed
  }
  UpdateHmi();
}

// Selecting a font sets the column width to its pitch.
void PclInterpreter::UpdateHmi() {
  state_.hmi = kUnitsPerInch / state_.fonts[state_.activeFont].pitch;
}

// The first line's baseline, three quarters of a line below the top margin
// at the line spacing in force when the page begins. A later change of line
// spacing leaves the cursor where it is.
double PclInterpreter::FirstLine() const {
  return static_cast<double>(state_.topMargin) + 0.75 * static_cast<double>(state_.vmi);
}

void PclInterpreter::PlaceFirstLine() {
  state_.cursor.y = FirstLine();
  state_.atFirstLine = true;
}

// Perforation skip (on by default): a line feed that takes the cursor past
// the bottom of the text area prints the page and goes on at the first line
// of the next, in the same column. Inside an overlay nothing is printed.
void PclInterpreter::LineFeed() {
  state_.cursor.y += static_cast<double>(state_.vmi);
  state_.atFirstLine = false;
  const double bottom = static_cast<double>(state_.topMargin + state_.textLength);
  if (state_.cursor.y <= bottom + kTolerance) return;
  if (runningOverlay_) {
    state_.cursor.y = std::min(state_.cursor.y, static_cast<double>(state_.page.length));
    return;
  }
  PrintPage();
  PlaceFirstLine();
  NotifyPageStart();
}

// A form feed prints the page, even a blank one, and goes on at the first
// line of the next, in the same column.
void PclInterpreter::FormFeed() {
  if (runningOverlay_) return;
  PrintPage();
  PlaceFirstLine();
  NotifyPageStart();
}

// A rectangle's top-left corner is the cursor; it is clipped to the logical
// page. Its size is rounded up to whole 300-per-inch dots. Patterns other
// than black, white and grey shading (cross-hatch, user patterns) are not
// drawn.
void PclInterpreter::FillRectangle(int pattern) {
  double gray = 0;
  if (pattern == 0)
    gray = 0;
  else if (pattern == 1)
    gray = 1;
  else if (pattern == 2)
    gray = ShadingGray(state_.areaFill);
  else
    return;
  const double width = std::ceil(state_.rectangleWidthDots - kTolerance) * kUnitsPerDot;
  const double height =
      std::ceil(state_.rectangleHeightDecipoints * kUnitsPerDecipoint / kUnitsPerDot - kTolerance) *
      kUnitsPerDot;
  const double x0 = state_.cursor.x, y0 = state_.cursor.y;
  const double x1 = std::min(x0 + width, static_cast<double>(state_.page.width));
  const double y1 = std::min(y0 + height, static_cast<double>(state_.page.length));
  if (x1 <= x0 || y1 <= y0) return;
  if (!runningOverlay_) state_.pageMarked = true;
  if (sink_ == nullptr || page_.fills.size() >= kMaxFillsPerPage) return;
  const double left = static_cast<double>(state_.page.left);
  page_.fills.push_back({(left + x0) / kUnitsPerPoint, y0 / kUnitsPerPoint,
                         (x1 - x0) / kUnitsPerPoint, (y1 - y0) / kUnitsPerPoint, gray});
}

void PclInterpreter::PrintPage() {
  RunOverlay();
  if (sink_ != nullptr) {
    page_.widthPoints = state_.page.paperWidthPoints;
    page_.heightPoints = state_.page.paperHeightPoints;
    sink_->Page(page_);
  }
  page_.Clear();
  state_.pageMarked = false;
  ++pagesPrinted_;
}

void PclInterpreter::NotifyPageStart() {
  if (onPageStart_) onPageStart_();
}

std::uint32_t PclInterpreter::CurrentFontIndex() {
  const FontSelection& font = state_.fonts[state_.activeFont];
  // Fixed-pitch fonts are as tall as their pitch makes them (Courier: 12
  // points at 10 per inch), but for the Line Printer typeface, which comes
  // at the height asked for.
  const bool linePrinter = font.typeface == kLinePrinterTypeface;
  const FontSize size{state_.hmi / kUnitsPerPoint, linePrinter ? font.height : 120 / font.pitch,
                      linePrinter};
  for (std::uint32_t i = 0; i < page_.fonts.size(); ++i)
    if (page_.fonts[i] == size) return i;
  page_.fonts.push_back(size);
  return static_cast<std::uint32_t>(page_.fonts.size() - 1);
}

}  // namespace vorn::render
