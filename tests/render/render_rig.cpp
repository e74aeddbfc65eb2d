#include "tests/render/render_rig.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <map>
#include <memory>

#include "engine/listing/formatter.h"
#include "render/pcl_interpreter.h"
#include "render/pdf_writer.h"
#include "tests/render/cairo_pdf_writer.h"
#include "tests/support/fakes.h"
#include "tests/support/recording_spooler.h"
#include "tests/support/utf8_of.h"

namespace vorn::render::testing {
namespace {

using vorn::testing::FixedClock;
using vorn::testing::FixedPrinterList;
using vorn::testing::MemoryFileOpener;
using vorn::testing::RecordingSpooler;

class Collect final : public PageSink {
 public:
  std::vector<PageContent> pages;
  void Page(const PageContent& page) override { pages.push_back(page); }
};

}  // namespace

namespace {

// The engine's listing of content with the settings, its layout fitted to
// paper where one is given.
std::string Listed(const std::string& content, ListingOptions options, const JobSettings& settings,
                   const Paper* paper) {
  FixedPrinterList printers({"Printer"}, 0);
  RecordingSpooler spooler;
  FixedClock clock(2003, 3, 5, 14, 7);
  MemoryFileOpener files;
  files.files["/src/a.txt"].bytes = content;
  PageLayout layout;
  FillLayoutFromTable(options.Compressed, options.Landscape, layout);
  if (paper != nullptr) FitLayoutToPaper(*paper, options.Compressed, options.Landscape, layout);
  options.PrinterIndex = 0;
  VornListProcess("/src/a.txt", options, layout, {printers, spooler, clock, files},
                  {std::nullopt, {SendAs::kAutomatic, std::nullopt, settings}});
  return spooler.Bytes();
}

}  // namespace

std::string ListingBytes(const std::string& content, ListingOptions options,
                         const JobSettings& settings) {
  return Listed(content, options, settings, nullptr);
}

std::string ListingBytesFor(const std::string& content, ListingOptions options,
                            const Paper& paper) {
  return Listed(content, options, {}, &paper);
}

std::string WithTextLength(std::string bytes, int linesPerPage) {
  const std::string command = "\x1b&l" + std::to_string(linesPerPage) + "F";
  if (bytes.find(command) != std::string::npos) return bytes;
  for (const char* spacing : {"\x1b&l8D", "\x1b&l6D"}) {
    const auto at = bytes.find(spacing);
    if (at != std::string::npos) return bytes.insert(at + 5, command);
  }
  ADD_FAILURE() << "no line-spacing command in the stream";
  return bytes;
}

std::vector<PageContent> Pages(const std::string& bytes, const Paper& paper,
                               std::size_t chunkSize) {
  Collect sink;
  PclInterpreter interpreter(paper, &sink);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t at = 0; at < bytes.size(); at += chunkSize)
    interpreter.Feed(data + at, std::min(chunkSize, bytes.size() - at));
  interpreter.Finish();
  return sink.pages;
}

namespace {

template <class Writer>
std::string PdfBy(const std::string& bytes, const Paper& paper, const std::string& title) {
  std::string pdf;
  Writer writer(
      [&](const unsigned char* data, std::size_t size) {
        pdf.append(reinterpret_cast<const char*>(data), size);
        return true;
      },
      title);
  PclInterpreter interpreter(paper, &writer);
  interpreter.Feed(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  interpreter.Finish();
  writer.Finish();
  return pdf;
}

}  // namespace

std::string Pdf(const std::string& bytes, const Paper& paper, const std::string& title) {
  return PdfBy<PdfWriter>(bytes, paper, title);
}

std::string CairoPdf(const std::string& bytes, const Paper& paper) {
  return PdfBy<CairoPdfWriter>(bytes, paper, {});
}

std::string RunTool(const std::vector<std::string>& argv) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) {
    ADD_FAILURE() << "pipe failed";
    return {};
  }
  const pid_t child = fork();
  if (child == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    close(pipeFds[1]);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(pipeFds[1]);
  std::string out;
  char buffer[65536];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
    out.append(buffer, static_cast<std::size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << argv[0] << " failed";
  return out;
}

std::string LineText(const PageContent& page, double baseline, double left, double pitch) {
  std::map<long, char32_t> columns;
  for (const TextRun& run : page.runs) {
    if (std::abs(run.baseline - baseline) > 0.01) continue;
    for (std::uint32_t i = run.first; i < run.first + run.count; ++i) {
      const double column = (page.characters[i].x - left) / pitch;
      columns[std::lround(column)] = page.characters[i].character;
    }
  }
  std::string text;
  long next = 0;
  for (const auto& [column, character] : columns) {
    if (column >= next) text.append(static_cast<std::size_t>(column - next), ' ');
    text += vorn::testing::Utf8Of(character);
    next = column + 1;
  }
  return text;
}

Paper PaperNamed(const std::string& name) {
  auto paper = PaperByName(name);
  EXPECT_TRUE(paper.has_value()) << name;
  return paper.value_or(Paper{});
}

}  // namespace vorn::render::testing
