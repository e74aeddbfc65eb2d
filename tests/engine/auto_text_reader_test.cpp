// auto decided in one pass: through a pipe and a FIFO (which can be read only
// once) the codes are those of the text read whole as UTF-8, or as bytes
// with ESC marked, at every piece size the writer sends; a file that
// changes between two openings lists one reading only, the model's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "engine/listing/formatter.h"
#include "engine/text/auto_text_reader.h"
#include "engine/text/encoded_file_reader.h"
#include "tests/support/fakes.h"
#include "tests/support/recording_spooler.h"
#include "tests/support/scratch_dir.h"

namespace vorn {
namespace {

using testing::MemoryFileOpener;

std::string CodesOf(FileReader& reader) {
  std::string codes;
  for (int c = reader.Get(); c >= 0; c = reader.Get()) codes += static_cast<char>(c);
  reader.Close();
  return codes;
}

// The text's codes read whole from memory, as UTF-8 or as bytes.
std::string Expected(const std::string& text, bool utf8) {
  if (!utf8) {
    std::string codes;
    for (char c : text) codes += c == '\x1B' ? std::string("\x1B\x1B") : std::string(1, c);
    return codes;
  }
  MemoryFileOpener files;
  files.files["/t"].bytes = text;
  EncodedFileReader reader(files.Open("/t"), {TextEncoding::Kind::Utf8, {}}, SymbolSet::Pc8);
  return CodesOf(reader);
}

// Writes text to fd in pieces of chunk bytes, a pause now and then, and
// closes it.
std::thread Writer(int fd, std::string text, std::size_t chunk) {
  return std::thread([fd, text = std::move(text), chunk] {
    for (std::size_t at = 0; at < text.size(); at += chunk) {
      const std::size_t size = std::min(chunk, text.size() - at);
      for (std::size_t done = 0; done < size;) {
        const ssize_t written = ::write(fd, text.data() + at + done, size - done);
        if (written <= 0) break;
        done += static_cast<std::size_t>(written);
      }
      if (at % (chunk * 64) == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ::close(fd);
  });
}

struct Case {
  const char* what;
  std::string text;
  bool utf8;
};

const std::string kAscii(70000, 'a');  // more than one read of the pipe
const Case kCases[] = {
    {"ASCII only, ESC marked",
     kAscii + "\x1B"
              "E\n",
     true},
    {"UTF-8 after a long ASCII run", kAscii + "e\u0301 Gr\u00fc\u00dfe \u2500\n", true},
    {"a byte order mark after ESC is a character", "\x1B\uFEFFx", true},
    {"a byte order mark at the start is none", "\uFEFFx\u00e9", true},
    {"Latin-1 at the very end", kAscii + "caf\xE9", false},
    {"PC-8 box at the start, UTF-8 later", "\xDA\xC4\xBF\n" + kAscii + "\u00fc", false},
    {"UTF-8 cut off at the end", "ok \xE2\x82", false},
};

TEST(AutoTextReader, APipeIsReadOnceAndDecidedByAllOfIt) {
  for (const Case& c : kCases) {
    for (std::size_t chunk : {1, 3, 4096, 65536}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(chunk));
      if (chunk == 1 && c.text.size() > 1000) continue;
      int ends[2];
      ASSERT_EQ(::pipe(ends), 0);
      std::thread writer = Writer(ends[1], c.text, chunk);
      AutoTextReader reader(ReadDescriptor(ends[0], "pipe"), SymbolSet::Pc8);
      const std::string codes = CodesOf(reader);
      writer.join();
      EXPECT_EQ(codes, Expected(c.text, c.utf8));
      const bool ascii =
          std::none_of(c.text.begin(), c.text.end(), [](char b) { return b & 0x80; });
      if (!ascii) {
        EXPECT_EQ(reader.DecidedUtf8(), c.utf8);
      }
    }
  }
}

// A FIFO opened without blocking, as the file opener opens files, whose
// writer writes slowly: the reader waits whenever it is ahead.
TEST(AutoTextReader, AFifoOpenedWithoutBlockingWaitsForItsWriter) {
  testing::ScratchDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const int out = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(out, 0);
    std::thread writer = Writer(out, c.text, 1000);
    AutoTextReader reader(ReadDescriptor(fd, "fifo"), SymbolSet::Pc8);
    EXPECT_EQ(CodesOf(reader), Expected(c.text, c.utf8));
    writer.join();
  }
}

// Opens the first version of a file, then the second: a reader that read
// twice would list parts of both.
class ChangingFileOpener final : public FileOpener {
 public:
  std::string versions[2];
  int opens = 0;
  std::unique_ptr<FileReader> Open(const std::string& path) override {
    files_.files[path].bytes = versions[std::min(opens, 1)];
    ++opens;
    return files_.Open(path);
  }

 private:
  MemoryFileOpener files_;
};

TEST(AutoTextReader, AFileThatChangesIsListedAsOneReading) {
  struct Version {
    std::string first, second;
  };
  const Version versions[] = {
      {kAscii + "Gr\u00fc\u00dfe\n", kAscii + "Gr\xFC\xDF"
                                              "e\n"},
      {kAscii + "Gr\xFC\xDF"
                "e\n",
       kAscii + "Gr\u00fc\u00dfe\n"},
      {"\u00fc\n", "\xFC\n"},
  };
  for (const Version& v : versions) {
    ChangingFileOpener files;
    files.versions[0] = v.first;
    files.versions[1] = v.second;
    testing::FixedPrinterList printers({"Alpha"}, 0);
    testing::FixedClock clock(2003, 3, 5, 14, 7);
    testing::RecordingSpooler spooler;
    ListingOptions options;
    options.Encoding = EncodingChoice{true, {}};
    PageLayout layout;
    FillLayoutFromTable(options.Compressed, options.Landscape, layout);
    VornListProcess("/t.txt", options, layout, {printers, spooler, clock, files});
    EXPECT_EQ(files.opens, 1);
    // The listing of a file that never changed from its first version.
    MemoryFileOpener still;
    still.files["/t.txt"].bytes = v.first;
    testing::RecordingSpooler stillSpooler;
    VornListProcess("/t.txt", options, layout, {printers, stillSpooler, clock, still});
    EXPECT_EQ(spooler.writes, stillSpooler.writes);
  }
}

}  // namespace
}  // namespace vorn
