// The small value types of the printer chooser and its settings.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace vorn {

enum class TOrientation : std::uint8_t { Portrait, Landscape };

enum class TDuplexPrinting : std::uint8_t { Simplex, LongEdge, ShortEdge };

// Which of the system's values the chooser takes instead of its own.
enum class TUseWinDefs : std::uint8_t {
  DefaultPrinter,
  DefaultBin,
  DefaultPaperSize,
  DefaultDuplex,
  DefaultPrintQuality,
};

// A set of TUseWinDefs in one byte; bit n stands for member n.
class TUseWinDefaults {
 public:
  constexpr TUseWinDefaults() = default;
  constexpr TUseWinDefaults(std::initializer_list<TUseWinDefs> members) {
    for (TUseWinDefs m : members) bits_ |= Bit(m);
  }

  constexpr bool Contains(TUseWinDefs m) const { return (bits_ & Bit(m)) != 0; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr std::uint8_t Bits() const { return bits_; }
  constexpr bool operator==(const TUseWinDefaults&) const = default;

 private:
  static constexpr std::uint8_t Bit(TUseWinDefs m) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(m));
  }
  std::uint8_t bits_ = 0;
};

}  // namespace vorn
