#include "render/pcl_parser.h"

#include <algorithm>
#include <cmath>

namespace vorn::render {
namespace {

constexpr unsigned char kEscape = 27;
// Digits past these are read and dropped: PCL values hold at most five
// integer digits and four decimals that matter.
constexpr std::int64_t kMantissaLimit = 100'000'000'000'000;

bool IsParameterized(unsigned char b) { return b >= '!' && b <= '/'; }
bool IsTwoCharacter(unsigned char b) { return b >= '0' && b <= '~'; }
// A lowercase byte is a group byte right after the parameterized byte, and
// after a value it ends the value and goes on with the same group.
bool IsLowercase(unsigned char b) { return b >= '`' && b <= '~'; }
bool IsTerminating(unsigned char b) { return b >= '@' && b <= '^'; }

}  // namespace

void PclParser::Feed(const unsigned char* data, std::size_t size, PclEvents& events) {
  const unsigned char* p = data;
  const unsigned char* const end = data + size;
  while (p != end) {
    if (state_ == State::Ground) {
      if (*p >= ' ') {
        const unsigned char* run = p;
        while (p != end && *p >= ' ') ++p;
        offset_ += static_cast<std::uint64_t>(p - run);
        events.Text(run, static_cast<std::size_t>(p - run));
        continue;
      }
      const unsigned char byte = *p++;
      ++offset_;
      if (byte == kEscape)
        state_ = State::Escape;
      else
        events.Control(byte);
      continue;
    }
    if (state_ == State::Data) {
      const auto take = static_cast<std::size_t>(
          std::min<std::uint64_t>(dataLeft_, static_cast<std::uint64_t>(end - p)));
      const unsigned char* piece = p;
      p += take;
      offset_ += take;
      dataLeft_ -= take;
      if (dataLeft_ == 0) {
        if (continuesAfterData_) {
          state_ = State::Value;
          StartValue();
        } else {
          state_ = State::Ground;
        }
      }
      if (dataIsTransparent_ && take != 0) events.TransparentData(piece, take);
      continue;
    }
    const unsigned char byte = *p++;
    ++offset_;
    SequenceByte(byte, events);
  }
}

void PclParser::StartValue() {
  mantissa_ = 0;
  fractionDigits_ = 0;
  inFraction_ = false;
  negative_ = false;
  seenValue_ = false;
  command_.signedValue = false;
}

void PclParser::SequenceByte(unsigned char byte, PclEvents& events) {
  switch (state_) {
    case State::Escape:
      if (IsParameterized(byte)) {
        command_ = PclCommand{};
        command_.parameterized = static_cast<char>(byte);
        state_ = State::GroupOrValue;
      } else if (IsTwoCharacter(byte)) {
        state_ = State::Ground;
        events.TwoCharacter(byte);
      } else if (byte != kEscape) {
        // Not a sequence at all: the escape byte is dropped and the byte
        // counts as it would outside a sequence.
        state_ = State::Ground;
        if (byte < ' ')
          events.Control(byte);
        else
          events.Text(&byte, 1);
      }
      return;
    case State::GroupOrValue:
      StartValue();
      state_ = State::Value;
      if (IsLowercase(byte)) {
        command_.group = static_cast<char>(byte);
        return;
      }
      break;
    default:
      break;
  }
  // In a value.
  if (byte >= '0' && byte <= '9') {
    seenValue_ = true;
    if (mantissa_ < kMantissaLimit) {
      mantissa_ = mantissa_ * 10 + (byte - '0');
      if (inFraction_) ++fractionDigits_;
    }
    return;
  }
  if (byte == '.' && !inFraction_) {
    inFraction_ = true;
    return;
  }
  if ((byte == '+' || byte == '-') && !seenValue_ && !inFraction_ && !command_.signedValue) {
    command_.signedValue = true;
    negative_ = byte == '-';
    return;
  }
  if (IsLowercase(byte) || IsTerminating(byte)) {
    EndValue(byte, events);
    return;
  }
  // A byte that no sequence can hold ends the sequence unfinished; an
  // escape starts the next one, any other byte counts as outside one.
  state_ = byte == kEscape ? State::Escape : State::Ground;
  if (byte == kEscape) return;
  if (byte < ' ')
    events.Control(byte);
  else
    events.Text(&byte, 1);
}

void PclParser::EndValue(unsigned char byte, PclEvents& events) {
  const bool continues = IsLowercase(byte);
  command_.parameter = static_cast<char>(continues ? byte - ('a' - 'A') : byte);
  double value = static_cast<double>(mantissa_) / std::pow(10.0, fractionDigits_);
  command_.value = negative_ ? -value : value;
  const bool carriesData =
      command_.parameter == 'W' ||
      (command_.parameterized == '&' && command_.group == 'p' && command_.parameter == 'X');
  const PclCommand command = command_;
  if (carriesData && value >= 1) {
    state_ = State::Data;
    dataLeft_ = static_cast<std::uint64_t>(value);
    dataIsTransparent_ = command_.parameter == 'X';
    continuesAfterData_ = continues;
  } else if (continues) {
    StartValue();
  } else {
    state_ = State::Ground;
  }
  events.Command(command);
}

}  // namespace vorn::render
