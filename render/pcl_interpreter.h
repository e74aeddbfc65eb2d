// A PCL 5 interpreter for the listings the engine writes: it follows the
// commands and control codes the engine sends, skips every other escape
// sequence by its shape, and lays each page out as a PCL 5 printer would.
//
// Bytes go in as chunks of any size. Pages come out through a PageSink as
// they are printed; without a sink the interpreter only finds where pages
// begin, which is quick. Its whole state can be copied at a page's start
// and restored later, so one page can be rendered alone from its bytes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/job/paper.h"
#include "engine/text/symbol_sets.h"
#include "render/page_content.h"
#include "render/pcl_page_model.h"
#include "render/pcl_parser.h"

namespace vorn::render {

// One recorded step of a macro definition, replayed when the macro runs.
struct MacroStep {
  enum class Kind : std::uint8_t { Text, Control, TwoCharacter, Command, TransparentData };
  Kind kind = Kind::Text;
  unsigned char byte = 0;
  PclCommand command;
  bool operator==(const MacroStep& other) const;
};
using Macro = std::vector<MacroStep>;

// What a font selection asks for. The interpreter draws every font with
// one monospace design, at the pitch and height selected here.
struct FontSelection {
  SymbolSet symbolSet = SymbolSet::Roman8;
  double pitch = 10;    // characters per inch
  double height = 12;   // points
  int typeface = 4099;  // Courier; 0 is the Line Printer typeface
};

struct CursorPosition {
  double x = 0, y = 0;
};

// Everything a printer keeps from page to page.
struct PrinterState {
  bool landscape = false;
  LogicalPage page;
  Units topMargin = 0;
  Units textLength = 0;
  Units vmi = 0;                       // line spacing
  double hmi = 0;                      // column width
  std::array<FontSelection, 2> fonts;  // primary and secondary
  int activeFont = 0;                  // 1 after SO, 0 after SI
  // The cursor, in units from the logical page's left edge and top edge.
  CursorPosition cursor;
  // The cursor stands where the page put the first line, not moved since.
  bool atFirstLine = false;
  std::array<CursorPosition, 20> cursorStack{};
  int cursorDepth = 0;
  double rectangleWidthDots = 0;
  double rectangleHeightDecipoints = 0;
  int areaFill = 0;
  int macroId = 0;
  // Defined macros, by id; a macro never changes once defined, so copies
  // of the state share it.
  std::vector<std::pair<int, std::shared_ptr<const Macro>>> macros;
  bool definingMacro = false;
  Macro definition;
  bool overlayEnabled = false;
  int overlayMacroId = 0;
  bool pageMarked = false;
};

class PclInterpreter final : private PclEvents {
 public:
  // Pages go to sink; with none they are only counted.
  PclInterpreter(Paper paper, PageSink* sink);

  void Feed(const unsigned char* data, std::size_t size);
  // The end of the stream: prints the last page if anything is on it, as
  // a printer does at the end of a job.
  void Finish();

  std::uint64_t PagesPrinted() const { return pagesPrinted_; }
  // Bytes consumed so far.
  std::uint64_t Offset() const { return parser_.Offset(); }

  // The state between two events. Taken when a page begins, it holds all
  // that page needs: nothing of the pages before it is left to draw.
  struct Snapshot {
    PclParser parser;
    PrinterState printer;
  };
  Snapshot TakeSnapshot() const { return {parser_, state_}; }
  // Goes back to a snapshot; Offset() is then the snapshot's offset.
  void Restore(const Snapshot& snapshot);

  // Called whenever a page has been ejected within the stream, when the
  // state is that of the next page's start (Offset() is where its bytes
  // begin). Not called after Finish.
  void OnPageStart(std::function<void()> observer) { onPageStart_ = std::move(observer); }

 private:
  void Text(const unsigned char* bytes, std::size_t count) override;
  void Control(unsigned char byte) override;
  void TwoCharacter(unsigned char byte) override;
  void Command(const PclCommand& command) override;
  void TransparentData(const unsigned char* bytes, std::size_t count) override;

  void Record(MacroStep step);
  void EndMacroDefinition();
  void MacroControl(int operation);
  void RunOverlay();

  void Reset();
  void SetOrientation(bool landscape);
  void SetDefaultPageFormat();
  void SelectFont(int slot, const PclCommand& command);
  void UpdateHmi();
  void LineFeed();
  void FormFeed();
  void PrintCharacter(char32_t character);
  // True when a character at x starts left of the right edge of the page.
  bool StartsOnPage(double x) const;
  // x, or the right edge of the page where x lies past it.
  double StopAtEdge(double x) const;
  std::size_t OpenRun();
  void CloseRun(std::size_t runIndex);
  void FillRectangle(int pattern);
  double FirstLine() const;
  // Puts the cursor on the first line, in the column it is in.
  void PlaceFirstLine();

  // Prints the page (with the overlay) and starts the next one.
  void PrintPage();
  void NotifyPageStart();
  std::uint32_t CurrentFontIndex();

  const Paper paper_;
  PageSink* const sink_;
  PclParser parser_;
  PrinterState state_;
  PageContent page_;
  bool runningOverlay_ = false;
  std::uint64_t pagesPrinted_ = 0;
  std::function<void()> onPageStart_;
};

}  // namespace vorn::render
