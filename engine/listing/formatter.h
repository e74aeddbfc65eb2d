// The listing formatter: one text file as one raw print job, with page
// headers, line numbers, wrapped long lines and the bar overlay.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/job/document_format.h"
#include "engine/job/job_converter.h"
#include "engine/job/printer_list.h"
#include "engine/job/spooler.h"
#include "engine/listing/clock.h"
#include "engine/listing/listing_options.h"
#include "engine/text/file_reader.h"

namespace vorn {

// What the engine needs of the platform; the programs and the tests plug in
// their own.
struct ListingPlatform {
  const PrinterList& printers;  // resolves ListingOptions::PrinterIndex
  Spooler& printerSpooler;      // opens printers by name
  const Clock& clock;
  FileOpener& files;
  JobConverter* pdfConverter = nullptr;  // makes a PDF of a listing; none: PCL only
  // Told the number of each page as the listing begins it, on the thread
  // that prints, so a front end can show how far a long listing has got;
  // what it raises ends the listing like a failed write.
  std::function<void(std::int64_t page)> pageBegun = {};
};

// Where a listing goes: the printer at PrinterIndex, or an output file (then
// the printer list is not consulted at all); and how it is sent there.
struct ListingDestination {
  std::optional<std::string> outputFile;
  DocumentFormat format = {};
};

inline constexpr const char* kDocumentName = "VornPrint Job";

// What a listing could not print: the characters of a text read in an
// encoding that became "?" in the listing's symbol set, up to the text's end.
struct ListingReport {
  std::uint64_t unprintable = 0;
  SymbolSet symbolSet = SymbolSet::Pc8;
};

// Prints the file at path as one listing. layout must hold the three fields
// of the layout table; the rest is derived here. With an encoding the text
// is read as characters; auto decides in the one pass that lists the file.
// The header's path (in the locale's character set) and date are mapped to
// the symbol set in every case. On failure the file is closed and the job
// abandoned before the exception passes on unchanged.
ListingReport VornListProcess(const std::string& path, ListingOptions& options, PageLayout& layout,
                              const ListingPlatform& platform,
                              const ListingDestination& destination = {});

}  // namespace vorn
