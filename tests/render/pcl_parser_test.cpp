// PCL syntax: commands told apart from text by their shape, in any chunking
// of the stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "render/pcl_parser.h"

namespace vorn::render {
namespace {

// Writes the events as a transcript: text in quotes (runs joined), control
// codes as ^N, two-character sequences as E:c, commands as they would be
// sent alone (&l8D), transparent data as <hex bytes>; each command also
// notes the offset the parser reports at it.
class Transcript final : public PclEvents {
 public:
  PclParser* parser = nullptr;
  std::string text;

  void Text(const unsigned char* bytes, std::size_t count) override {
    Open('"');
    text.append(reinterpret_cast<const char*>(bytes), count);
  }
  void Control(unsigned char byte) override { Item("^" + std::to_string(byte)); }
  void TwoCharacter(unsigned char byte) override { Item(std::string("E:") + char(byte)); }
  void Command(const PclCommand& c) override {
    char value[32];
    std::snprintf(value, sizeof value, c.signedValue ? "%+g" : "%g", c.value);
    std::string item{c.parameterized};
    if (c.group != 0) item += c.group;
    Item(item + value + c.parameter + "@" + std::to_string(parser->Offset()));
  }
  void TransparentData(const unsigned char* bytes, std::size_t count) override {
    Open('<');
    for (std::size_t i = 0; i < count; ++i) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%02x", bytes[i]);
      text += hex;
    }
  }

 private:
  void Open(char kind) {
    if (open_ != kind) Close(), text += (text.empty() ? "" : " "), text += kind;
    open_ = kind;
  }
  void Close() {
    if (open_ == '"') text += '"';
    if (open_ == '<') text += '>';
    open_ = 0;
  }
  void Item(const std::string& item) {
    Close();
    text += (text.empty() ? "" : " ") + item;
  }
  char open_ = 0;

 public:
  std::string Finished() {
    Close();
    return text;
  }
};

std::string Parse(const std::string& bytes, std::size_t chunk) {
  PclParser parser;
  Transcript transcript;
  transcript.parser = &parser;
  for (std::size_t at = 0; at < bytes.size(); at += chunk)
    parser.Feed(reinterpret_cast<const unsigned char*>(bytes.data()) + at,
                std::min(chunk, bytes.size() - at), transcript);
  return transcript.Finished();
}

TEST(PclParser, CommandsTextAndDataInEveryChunking) {
  struct Case {
    std::string bytes;
    std::string events;
  };
  const Case cases[] = {
      {"\x1b"
       "E",
       "E:E"},
      {"\x1b&l1O\x1b&l8D", "&l1O@5 &l8D@10"},
      {"\x1b&l80F", "&l80F@6"},
      {"\x1b(10U\x1b(s0p16.67h8.5v0s0b0T",
       "(10U@5 (s0P@10 (s16.67H@16 (s8.5V@20 (s0S@22 (s0B@24 (s0T@26"},
      {"\x1b(s0p16.66H", "(s0P@5 (s16.66H@11"},
      {"\x1b&f1y0X\x1b&a+10V\x1b&a-5.5V", "&f1Y@5 &f0X@7 &a+10V@14 &a-5.5V@22"},
      {"\x1b*c2400a180V\x1b*c10G\x1b*c2P", "*c2400A@8 *c180V@12 *c10G@18 *c2P@23"},
      // Binary data after W is skipped, whatever it holds.
      {"\x1b*b4W\x1b"
       "E\r\x01"
       "ab",
       "*b4W@5 \"ab\""},
      {"\x1b(s3W\x1b\x1b\x1bz", "(s3W@5 \"z\""},
      // Data after a lowercase w, and the sequence goes on.
      {"\x1b*b2w\x1b\x1b"
       "5V!",
       "*b2W@5 *b5V@9 \"!\""},
      // Transparent print data reaches the page as data.
      {"x\x1b&p3X\x1b\x0e\x0fy", "\"x\" &p3X@6 <1b0e0f> \"y\""},
      {"\x1b&p0X\r", "&p0X@5 ^13"},
      // Unknown sequences by their shape: UEL, PJL text after it.
      {"\x1b%-12345X@PJL SET\r\n", "%-12345X@9 \"@PJL SET\" ^13 ^10"},
      {"\x1b*v10S\x1b"
       "9\x1b=a",
       "*v10S@6 E:9 E:= \"a\""},
      // An escape before a byte that starts no sequence is dropped.
      {"a\x1b\rb\x1b\xe9", "\"a\" ^13 \"b\xe9\""},
      {"\x1b\x1b"
       "E",
       "E:E"},
      // A sequence cut short by a byte it cannot hold.
      {"\x1b&l8\rx", "^13 \"x\""},
      {"\x1b&l\x1b"
       "E",
       "E:E"},
      {"\x1b(s16.6.7H", "\".7H\""},
      {"text \xff\x80\x7f\t", "\"text \xff\x80\x7f\" ^9"},
  };
  for (const Case& c : cases)
    for (std::size_t chunk : {c.bytes.size(), std::size_t{1}, std::size_t{2}, std::size_t{3}})
      EXPECT_EQ(Parse(c.bytes, chunk), c.events) << "chunk " << chunk;
}

}  // namespace
}  // namespace vorn::render
