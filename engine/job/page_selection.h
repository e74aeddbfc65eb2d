// The pages of a page range, picked out of a listing on its way to the
// job's own spooler: the pages outside the range are not sent at all, and
// the pages inside it print as they do in the whole listing, with the
// whole listing's line and page numbers.
//
// The formatter knows where the printer ejects each page (a form feed, or
// a line feed past the text length) and says so (NextPage) right after the
// byte that does it; so a page's bytes are those from one eject to the
// next, and the printer stands at the top of a fresh page at either end.
// What the preamble and the bar macro set up comes before the first page
// and is always sent. The one thing a page inherits from the bytes before
// it is the column a form feed left the cursor in: a page sent after a gap
// is preceded by a carriage return and a move to that column (ESC & a # C),
// neither of which prints anything. And the first page sent, when it is not
// the first page, is preceded by a move to where an eject leaves the cursor
// (topOfPage): the first page's first line stands where the line spacing
// before the preamble's put it.
//
// A destination that picks the pages itself (Spooler::SelectsPages) is sent
// every page; the pages are still counted. A listing none of whose printed
// pages is in the range raises an error at its end, so that the job is
// abandoned rather than passed off as printed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/job/job_settings.h"
#include "engine/job/spooler.h"

namespace vorn {

class PageSelection final : public Spooler {
 public:
  // topOfPage: the commands that move the cursor from the first page's
  // first line to where the first line of a page after an eject stands.
  PageSelection(Spooler& job, PageRanges ranges, std::string topOfPage);

  bool OpenPrinter(const std::string& printerName) override;
  void StartDoc(const std::string& documentName, const std::string& jobTitle) override;
  void StartPage() override;
  void EndPage() override;
  void EndDoc() override;
  void ClosePrinter() override;
  void Abandon() override;

  // The bytes written so far end the current page (or, the first time, the
  // set-up before the first page); the next page begins with the cursor
  // column characters from the left margin.
  void NextPage(std::int64_t column);
  // The listing has ended; lastPageMarked: anything was printed on the page
  // after the last eject, so the printer prints it at the job's end.
  // Raises Exception when no printed page was in the range.
  void ListingEnded(bool lastPageMarked);

 protected:
  void WriteSlow(const char* data, std::int32_t count) override;

 private:
  // Sends the buffered bytes on when the current page goes out, else drops
  // them.
  void Settle();

  static constexpr std::size_t kBufferSize = 64 * 1024;

  Spooler& job_;
  PageRanges ranges_;
  std::string topOfPage_;
  bool anySent_ = false;  // a page has gone out
  bool passAll_ = false;
  std::int64_t page_ = 0;  // 0: the set-up before the first page
  bool sending_ = true;    // the current page's bytes go out
  bool lastSent_ = true;   // the page before the current one went out
  std::int64_t selectedPrinted_ = 0;
  std::unique_ptr<char[]> buffer_;
};

}  // namespace vorn
