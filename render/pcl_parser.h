// PCL 5's syntax, incremental: bytes go in as chunks of any size, and the
// parser keeps its place across chunk boundaries.
//
// It knows every escape sequence by its shape, not by its meaning, so it
// separates any command from the text around it: two-character sequences
// (ESC and a byte from "0" to "~"), parameterized ones (ESC, a byte from "!"
// to "/", an optional group byte from "`" to "~", then values each ended by
// a parameter byte, lowercase to go on with the same group, uppercase to
// end), and the binary data that follows a value ended by W in any group,
// or by X in the "&p" group (transparent print data).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorn::render {

// One value of a parameterized sequence and the byte that ended it.
struct PclCommand {
  char parameterized = 0;    // "!" to "/": the "&" of ESC "&l8D"
  char group = 0;            // "`" to "~", or 0 for none: the "l" of ESC "&l8D"
  char parameter = 0;        // uppercased: the "D" of ESC "&l8D"
  double value = 0;          // with its sign
  bool signedValue = false;  // a "+" or "-" was given: a relative move
};

class PclEvents {
 public:
  virtual ~PclEvents() = default;
  // A run of bytes 32 to 255 outside any escape sequence.
  virtual void Text(const unsigned char* bytes, std::size_t count) = 0;
  // A byte below 32 other than ESC.
  virtual void Control(unsigned char byte) = 0;
  // ESC followed by byte.
  virtual void TwoCharacter(unsigned char byte) = 0;
  // Each value of a parameterized sequence, in order.
  virtual void Command(const PclCommand& command) = 0;
  // The bytes that ESC "&p#X" announces, possibly in several pieces.
  virtual void TransparentData(const unsigned char* bytes, std::size_t count) = 0;
};

// The parser's whole state is plain data: a copy taken between two events
// resumes the stream exactly there.
class PclParser {
 public:
  // Feeds bytes; each event is reported as soon as its last byte is read,
  // after the parser has moved past it (so Offset() is the stream position
  // after the event's bytes).
  void Feed(const unsigned char* data, std::size_t size, PclEvents& events);

  // The number of bytes consumed so far, counted from the first Feed (or
  // from the offset given to Seek).
  std::uint64_t Offset() const { return offset_; }
  void Seek(std::uint64_t offset) { offset_ = offset; }

 private:
  enum class State : std::uint8_t { Ground, Escape, GroupOrValue, Value, Data };

  // Processes one byte of an escape sequence (not text or data).
  void SequenceByte(unsigned char byte, PclEvents& events);
  void StartValue();
  void EndValue(unsigned char byte, PclEvents& events);

  State state_ = State::Ground;
  PclCommand command_;
  // The value being read: digits as an integer, and the count of digits
  // after the decimal point.
  std::int64_t mantissa_ = 0;
  int fractionDigits_ = 0;
  bool inFraction_ = false;
  bool negative_ = false;
  bool seenValue_ = false;
  // Binary data still to come, whether it is transparent print data, and
  // whether the sequence goes on after it (its value ended in lowercase).
  std::uint64_t dataLeft_ = 0;
  bool dataIsTransparent_ = false;
  bool continuesAfterData_ = false;
  std::uint64_t offset_ = 0;
};

}  // namespace vorn::render
