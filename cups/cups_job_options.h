// The options and the name a job is created with, as lp creates one: first
// what the user asked for (the PDF's paper, /copies:, /sides:, /pages:),
// then every option of the destination (lpoptions, an instance's options,
// the server's defaults) that the user did not set, none left out. So a raw
// job carries a "media" lpoption as lp -o raw would: the printer takes the
// bytes as they are. The pages of a raw job are picked out by the engine
// (page_selection.h), and the job asks for no page range; a PDF job asks
// the server for the pages.
#pragma once

#include <cups/cups.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/job/document_format.h"

namespace vorn {

class JobOptions {
 public:
  // pdf: the document goes as a PDF; paperKeyword: the paper it is to be
  // printed on, empty for the destination's own.
  JobOptions(const DocumentFormat& format, bool pdf, const std::string& paperKeyword,
             const cups_dest_t& dest);
  JobOptions(const JobOptions&) = delete;
  JobOptions& operator=(const JobOptions&) = delete;

  int Count() const { return static_cast<int>(options_.size()); }
  cups_option_t* Options() { return options_.empty() ? nullptr : options_.data(); }

 private:
  void Add(std::string name, std::string value);
  bool Has(const std::string& name) const;

  std::vector<std::pair<std::string, std::string>> values_;
  std::vector<cups_option_t> options_;
};

// A file's name as a job's name: IPP's names are UTF-8 without control
// characters and at most 255 bytes, so every byte that breaks that becomes
// "?" and a longer name is cut at a character's end.
std::string JobName(const std::string& title);

}  // namespace vorn
