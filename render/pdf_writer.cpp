#include "render/pdf_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/base/vorn_error.h"
#include "render/pdf_deflate.h"
#include "render/pdf_number.h"
#include "render/pdf_page_stream.h"

namespace vorn::render {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::size_t kPageBytesJoined = 4096;
constexpr std::size_t kOffsetsInMemory = 16 * 1024;
constexpr double kLetterWidth = 612, kLetterHeight = 792;
// libdeflate's level: see the README's Performance section for the sizes
// and times of the levels.
constexpr int kCompressionLevel = 7;
// What is written once: fonts, forms.
constexpr int kFontCompressionLevel = 9;
// Listings have one or two kinds of page; past these, a page draws its own.
constexpr std::size_t kMostFillSets = 8;

// The objects before the pages.
enum : std::uint32_t {
  kCatalog = 1,
  kPages,
  kResources,
  kInfo,
  kMetadata,
  kOutputProfile,
  kFirstPage,
};

// The title's characters: UTF-8 where it is, else its bytes as Latin-1.
std::u32string TitleCharacters(const std::string& title) {
  std::u32string out;
  const auto* s = reinterpret_cast<const unsigned char*>(title.data());
  const std::size_t n = title.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = s[i];
    int extra = b >= 0xF0 && b < 0xF5 ? 3 : b >= 0xE0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : 0;
    if (b >= 0xF5) extra = 0;
    char32_t c = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    bool valid = b < 0x80 || extra > 0;
    for (int k = 1; valid && k <= extra; ++k) {
      valid = i + k < n && (s[i + k] & 0xC0) == 0x80;
      if (valid) c = (c << 6) | (s[i + k] & 0x3F);
    }
    if (valid && extra >= 2 &&
        (c < (extra == 2 ? 0x800u : 0x10000u) || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
      valid = false;
    if (!valid) {
      out += static_cast<char32_t>(b);
      ++i;
    } else {
      out += c;
      i += static_cast<std::size_t>(extra) + 1;
    }
  }
  return out;
}

// The title as a PDF text string: UTF-16 with its byte order mark.
std::string TitleString(const std::u32string& title) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out = "<FEFF";
  const auto unit = [&](unsigned u) {
    for (int shift = 12; shift >= 0; shift -= 4) out += kDigits[(u >> shift) & 0xF];
  };
  for (const char32_t c : title) {
    if (c >= 0x10000) {
      unit(0xD800 + ((c - 0x10000) >> 10));
      unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      unit(static_cast<unsigned>(c));
    }
  }
  return out + ">";
}

std::string XmlText(const std::u32string& text) {
  std::string out;
  for (const char32_t c : text) {
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      out += ' ';  // not a character of XML
    } else if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::string Metadata(const std::u32string& title) {
  std::string xmp =
      "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
      "<rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
      "<rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" "
      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n"
      "<pdfaid:part>2</pdfaid:part>\n<pdfaid:conformance>B</pdfaid:conformance>\n"
      "<pdf:Producer>VornPrint</pdf:Producer>\n";
  if (!title.empty())
    xmp += "<dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">" + XmlText(title) +
           "</rdf:li></rdf:Alt></dc:title>\n";
  return xmp + "</rdf:Description>\n</rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
}

void PutBig(std::string& out, std::uint32_t value, int bytes = 4) {
  for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
    out += static_cast<char>((value >> shift) & 0xFF);
}

// A grey ICC profile (version 2, a display's, gamma 2.2, white D50) for the
// output intent: the pages have nothing but greys.
std::string GrayProfile() {
  const auto xyz = [](std::string& out, double x, double y, double z) {
    for (const double v : {x, y, z})
      PutBig(out, static_cast<std::uint32_t>(std::lround(v * 65536)));
  };
  const std::string description = "Gray Gamma 2.2";
  std::string desc = "desc";
  PutBig(desc, 0);
  PutBig(desc, static_cast<std::uint32_t>(description.size() + 1));
  desc += description;
  desc += '\0';
  PutBig(desc, 0);  // no Unicode description
  PutBig(desc, 0);
  PutBig(desc, 0, 2);  // no ScriptCode description
  desc += std::string(68, '\0');
  std::string cprt = "text";
  PutBig(cprt, 0);
  cprt += "No copyright, use freely";
  cprt += '\0';
  std::string wtpt = "XYZ ";
  PutBig(wtpt, 0);
  xyz(wtpt, 0.9642, 1.0, 0.8249);
  std::string trc = "curv";
  PutBig(trc, 0);
  PutBig(trc, 1);
  PutBig(trc, 0x0233, 2);  // 2.2 as u8Fixed8

  const std::pair<const char*, std::string*> tags[] = {
      {"desc", &desc}, {"cprt", &cprt}, {"wtpt", &wtpt}, {"kTRC", &trc}};
  std::string table;
  std::string data;
  const std::uint32_t start = 128 + 4 + 12 * 4;
  for (const auto& [signature, body] : tags) {
    while (body->size() % 4 != 0) *body += '\0';
    table += signature;
    PutBig(table, static_cast<std::uint32_t>(start + data.size()));
    PutBig(table, static_cast<std::uint32_t>(body->size()));
    data += *body;
  }
  std::string header;
  PutBig(header, static_cast<std::uint32_t>(start + data.size()));
  PutBig(header, 0);  // no preferred CMM
  PutBig(header, 0x02100000);
  header += "mntrGRAYXYZ ";
  for (const std::uint32_t part : {2024u, 1u, 1u, 0u, 0u, 0u}) PutBig(header, part, 2);
  header += "acsp";
  header += std::string(24, '\0');  // platform, flags, device, attributes
  PutBig(header, 0);                // perceptual intent
  xyz(header, 0.9642, 1.0, 0.8249);
  header += std::string(128 - header.size(), '\0');
  std::string profile = header;
  PutBig(profile, 4);
  return profile + table + data;
}

std::uint64_t Mix(std::uint64_t hash, std::uint64_t value) {
  return (hash ^ value) * 1099511628211ull;
}

void AppendOffsetEntry(std::string& out, std::uint64_t offset) {
  char entry[20];
  for (int i = 9; i >= 0; --i, offset /= 10) entry[i] = static_cast<char>('0' + offset % 10);
  std::memcpy(entry + 10, " 00000 n \n", 10);
  out.append(entry, sizeof entry);
}

}  // namespace

PdfWriter::OffsetLog::~OffsetLog() {
  if (file_ != nullptr) std::fclose(file_);
}

void PdfWriter::OffsetLog::Add(std::uint64_t offset) {
  memory_.push_back(offset);
  if (memory_.size() == kOffsetsInMemory) Spill();
}

void PdfWriter::OffsetLog::Spill() {
  if (file_ == nullptr) {
    const char* dir = std::getenv("TMPDIR");
    std::string path =
        std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/vornprint-pages-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0)
      RaiseInOutError("Cannot make a temporary file for the PDF's pages: " +
                      std::string(std::strerror(errno)));
    unlink(path.c_str());
    file_ = fdopen(fd, "w+b");
    if (file_ == nullptr) {
      close(fd);
      RaiseInOutError("Cannot make a temporary file for the PDF's pages");
    }
  }
  if (std::fwrite(memory_.data(), sizeof memory_[0], memory_.size(), file_) != memory_.size())
    RaiseInOutError("Cannot write the temporary file of the PDF's pages: " +
                    std::string(std::strerror(errno)));
  memory_.clear();
}

void PdfWriter::OffsetLog::ForEach(const std::function<void(std::uint64_t)>& use) {
  if (file_ != nullptr) {
    std::vector<std::uint64_t> chunk(kOffsetsInMemory);
    if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0)
      RaiseInOutError("Cannot read the temporary file of the PDF's pages");
    for (std::size_t n; (n = std::fread(chunk.data(), sizeof chunk[0], chunk.size(), file_)) > 0;)
      for (std::size_t i = 0; i < n; ++i) use(chunk[i]);
    if (std::ferror(file_)) RaiseInOutError("Cannot read the temporary file of the PDF's pages");
  }
  for (const std::uint64_t offset : memory_) use(offset);
}

PdfWriter::PdfWriter(WriteFunction write, const std::string& title)
    : write_(std::move(write)), identity_{14695981039346656037ull, 0x84222325cbf29ce4ull} {
  buffer_.reserve(kBufferSize);
  const std::u32string characters = TitleCharacters(title);
  for (const char32_t c : characters) {
    identity_[0] = Mix(identity_[0], c);
    identity_[1] = Mix(identity_[1], c + 1);
  }
  Put("%PDF-1.7\n%\xB5\xB6\xB7\xB8\n");
  WriteObject(kCatalog,
              "<</Type/Catalog/Pages 2 0 R/Metadata 5 0 R/OutputIntents[<</Type/OutputIntent"
              "/S/GTS_PDFA1/OutputConditionIdentifier(Gray Gamma 2.2)/Info(Gray Gamma 2.2)"
              "/DestOutputProfile 6 0 R>>]>>",
              nullptr);
  WriteObject(kInfo,
              (characters.empty() ? std::string("<<") : "<</Title " + TitleString(characters)) +
                  "/Producer(VornPrint)>>",
              nullptr);
  const std::string metadata = Metadata(characters);
  WriteObject(kMetadata,
              "<</Type/Metadata/Subtype/XML/Length " + std::to_string(metadata.size()) + ">>",
              &metadata);
  const std::string profile = GrayProfile();
  WriteObject(kOutputProfile, "<</N 1/Length " + std::to_string(profile.size()) + ">>", &profile);
  pipeline_ = std::make_unique<PagePipeline>(
      kCompressionLevel,
      [this](const PagePipeline::Job& job, const std::string& stream) { EmitPage(job, stream); });
}

PdfWriter::~PdfWriter() = default;

void PdfWriter::Put(const char* data, std::size_t size) {
  offset_ += size;
  if (buffer_.size() + size > kBufferSize) Flush();
  if (size >= kBufferSize) {
    if (!write_(reinterpret_cast<const unsigned char*>(data), size))
      RaiseInOutError("Cannot write the PDF");
    return;
  }
  buffer_.append(data, size);
}

void PdfWriter::Flush() {
  if (buffer_.empty()) return;
  const bool written =
      write_(reinterpret_cast<const unsigned char*>(buffer_.data()), buffer_.size());
  buffer_.clear();
  if (!written) RaiseInOutError("Cannot write the PDF");
}

void PdfWriter::WriteObject(std::uint32_t number, const std::string& dictionary,
                            const std::string* stream) {
  if (number < kFirstPage) {
    fixedOffsets_.resize(kFirstPage);
    fixedOffsets_[number] = offset_;
  } else {
    tailOffsets_.push_back(offset_);
  }
  std::string text = std::to_string(number) + " 0 obj\n" + dictionary;
  if (stream != nullptr) {
    Put(text + "\nstream\n");
    Put(*stream);
    Put("\nendstream\nendobj\n");
  } else {
    Put(text + "\nendobj\n");
  }
}

void PdfWriter::Page(const PageContent& page) {
  PagePipeline::Job& job = pipeline_->Next();
  job.page = page;
  job.fills = -1;
  if (!page.fills.empty()) {
    for (std::size_t i = 0; i < fillSets_.size() && job.fills < 0; ++i)
      if (fillSets_[i].height == page.heightPoints && fillSets_[i].fills == page.fills)
        job.fills = static_cast<int>(i);
    if (job.fills < 0 && fillSets_.size() < kMostFillSets) {
      job.fills = static_cast<int>(fillSets_.size());
      fillSets_.push_back({page.heightPoints, page.fills});
    }
  }
  job.glyphs.resize(page.characters.size());
  for (const TextRun& run : page.runs) {
    const FontSize& size = page.fonts[run.font];
    for (std::uint32_t i = run.first; i < run.first + run.count; ++i)
      job.glyphs[i] = fonts_.Glyph(size, page.characters[i].character);
  }
  pipeline_->Submit();
}

void PdfWriter::EmitPage(const PagePipeline::Job& job, const std::string& stream) {
  const std::uint64_t number = kFirstPage + 2 * pages_;
  std::string text;
  text.reserve(256);
  pageOffsets_.Add(offset_);
  AppendPdfInteger(text, static_cast<std::int64_t>(number));
  text += " 0 obj\n<</Type/Page/Parent 2 0 R/MediaBox[0 0 ";
  AppendPdfNumber(text, job.page.widthPoints);
  text += ' ';
  AppendPdfNumber(text, job.page.heightPoints);
  text += "]/Resources 3 0 R/Contents ";
  AppendPdfInteger(text, static_cast<std::int64_t>(number + 1));
  text += " 0 R>>\nendobj\n";
  const std::uint64_t contents = offset_ + text.size();
  AppendPdfInteger(text, static_cast<std::int64_t>(number + 1));
  text += " 0 obj\n<</Length ";
  AppendPdfInteger(text, static_cast<std::int64_t>(stream.size()));
  text += "/Filter/FlateDecode>>\nstream\n";
  Put(text);
  pageOffsets_.Add(contents);
  Put(stream);
  Put("\nendstream\nendobj\n");
  identity_[0] = Mix(identity_[0], stream.size());
  identity_[1] = Mix(identity_[1], stream.empty() ? 0 : static_cast<unsigned char>(stream.back()));
  ++pages_;
  // A page's bytes leave with it; only the blank pages' few are joined.
  if (buffer_.size() >= kPageBytesJoined) Flush();
}

void PdfWriter::Finish() {
  pipeline_->Drain();
  if (pages_ == 0) {
    PageContent blank;
    blank.widthPoints = kLetterWidth;
    blank.heightPoints = kLetterHeight;
    Page(blank);
    pipeline_->Drain();
  }
  pipeline_.reset();

  std::uint32_t next = static_cast<std::uint32_t>(kFirstPage + 2 * pages_);
  const std::string fonts =
      fonts_.Write({[&] { return next++; },
                    [this](std::uint32_t number, const std::string& dictionary,
                           const std::string* stream) { WriteObject(number, dictionary, stream); }},
                   kFontCompressionLevel);
  std::string forms;
  {
    Deflater deflater(kFontCompressionLevel);
    std::string content, compressed;
    for (std::size_t i = 0; i < fillSets_.size(); ++i) {
      PageContent fills;
      fills.widthPoints = 0;
      fills.heightPoints = fillSets_[i].height;
      fills.fills = fillSets_[i].fills;
      WritePageStream(fills, {}, -1, content);
      deflater.Compress(content, compressed);
      const std::uint32_t number = next++;
      std::string box = "<</Type/XObject/Subtype/Form/BBox[0 0 ";
      double right = 0;
      for (const Fill& fill : fills.fills) right = std::max(right, fill.x + fill.width);
      AppendPdfNumber(box, right + 1);
      box += ' ';
      AppendPdfNumber(box, fills.heightPoints);
      box += "]/Length " + std::to_string(compressed.size()) + "/Filter/FlateDecode>>";
      WriteObject(number, box, &compressed);
      forms += '/' + FillsName(static_cast<int>(i)) + ' ' + std::to_string(number) + " 0 R";
    }
  }
  WriteObject(
      kResources,
      "<</Font" + fonts + (forms.empty() ? std::string() : "/XObject<<" + forms + ">>") + ">>",
      nullptr);

  fixedOffsets_[kPages] = offset_;
  std::string text = "2 0 obj\n<</Type/Pages/Count " + std::to_string(pages_) + "/Kids[";
  for (std::uint64_t page = 0; page < pages_; ++page) {
    AppendPdfInteger(text, static_cast<std::int64_t>(kFirstPage + 2 * page));
    text += " 0 R ";
    if (text.size() >= kBufferSize) {
      Put(text);
      text.clear();
    }
  }
  text += "]>>\nendobj\n";
  Put(text);
  WriteCrossReference(next);
  Flush();
}

void PdfWriter::WriteCrossReference(std::uint32_t objects) {
  const std::uint64_t start = offset_;
  std::string text = "xref\n0 " + std::to_string(objects) + "\n0000000000 65535 f \n";
  for (std::uint32_t number = 1; number < kFirstPage; ++number)
    AppendOffsetEntry(text, fixedOffsets_[number]);
  pageOffsets_.ForEach([&](std::uint64_t offset) {
    AppendOffsetEntry(text, offset);
    if (text.size() >= kBufferSize) {
      Put(text);
      text.clear();
    }
  });
  for (const std::uint64_t offset : tailOffsets_) AppendOffsetEntry(text, offset);
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string id;
  for (const std::uint64_t part : {Mix(identity_[0], pages_), Mix(identity_[1], offset_)})
    for (int shift = 60; shift >= 0; shift -= 4) id += kDigits[(part >> shift) & 0xF];
  text += "trailer\n<</Size " + std::to_string(objects) + "/Root 1 0 R/Info 4 0 R/ID[<" + id +
          "><" + id + ">]>>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
  Put(text);
}

}  // namespace vorn::render
