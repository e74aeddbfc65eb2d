// PDF output made for listings: each page's content stream is written
// straight from the laid-out page (the bars as rectangles, the text as
// runs of glyphs of two embedded monospace fonts, cut down to the glyphs
// used, whose text layer names each character as the symbol set has it),
// compressed on worker threads while the interpreter lays out the next
// pages, and written out in order as soon as it is done. Only the pages in
// flight stay in memory: the pages' offsets for the cross-reference go to a
// temporary file past a few thousand pages, and the page tree is made at
// the end from the page count alone, so memory stays flat however many
// pages come.
//
// The document is PDF/A-2b: the title in its information and its XMP
// metadata, a grey output intent (the pages are grey and black), no
// creation date, and an identifier made from the content, so that the
// same pages make the same bytes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/page_content.h"
#include "render/page_pipeline.h"
#include "render/pdf_fonts.h"

namespace vorn::render {

class PdfWriter final : public PageSink {
 public:
  // Takes the PDF's bytes in order; answers false when they could not be
  // written. An exception it raises ends the document and passes on.
  using WriteFunction = std::function<bool(const unsigned char* data, std::size_t size)>;

  // title: the document's title (UTF-8; other bytes are read as Latin-1);
  // empty: none.
  explicit PdfWriter(WriteFunction write, const std::string& title = {});
  ~PdfWriter() override;
  PdfWriter(const PdfWriter&) = delete;
  PdfWriter& operator=(const PdfWriter&) = delete;

  // Takes one page; its bytes follow as soon as it is compressed. Raises
  // an EInOutError when the sink refused bytes.
  void Page(const PageContent& page) override;
  // Ends the document (with one blank Letter page when no page came).
  // Raises as Page does.
  void Finish();

 private:
  // The offsets of the pages' objects, in order: in memory up to a chunk,
  // then in a temporary file.
  class OffsetLog {
   public:
    ~OffsetLog();
    void Add(std::uint64_t offset);
    void ForEach(const std::function<void(std::uint64_t)>& use);

   private:
    void Spill();
    std::vector<std::uint64_t> memory_;
    std::FILE* file_ = nullptr;
  };

  void Put(const char* data, std::size_t size);
  void Put(const std::string& text) { Put(text.data(), text.size()); }
  void Flush();
  void WriteObject(std::uint32_t number, const std::string& dictionary, const std::string* stream);
  void EmitPage(const PagePipeline::Job& job, const std::string& stream);
  void WriteCrossReference(std::uint32_t objects);

  WriteFunction write_;
  std::string buffer_;  // joins small writes
  std::uint64_t offset_ = 0;
  PdfFonts fonts_;
  std::vector<std::uint64_t> fixedOffsets_;  // the objects before the pages
  OffsetLog pageOffsets_;
  std::vector<std::uint64_t> tailOffsets_;  // the objects after the pages
  // The sets of fills that pages share, each written once, as a form.
  struct FillSet {
    double height = 0;
    std::vector<Fill> fills;
  };
  std::vector<FillSet> fillSets_;
  std::uint64_t pages_ = 0;
  std::uint64_t identity_[2];  // hashes of the content, for the identifier
  std::unique_ptr<PagePipeline> pipeline_;
};

}  // namespace vorn::render
