// Real listings for the renderer's tests: the engine prints a file held in
// memory, and the bytes it sends are the stream the renderer reads.
#pragma once

#include <string>
#include <vector>

#include "engine/job/job_settings.h"
#include "engine/job/paper.h"
#include "engine/listing/listing_options.h"
#include "render/page_content.h"

namespace vorn::render::testing {

// The engine's listing of content (file name /src/a.txt, a fixed date),
// with the job settings given (its pages picked out by a page range).
std::string ListingBytes(const std::string& content, ListingOptions options,
                         const JobSettings& settings = {});

// The same, laid out for paper as the programs lay a listing out for the
// paper it is printed on.
std::string ListingBytesFor(const std::string& content, ListingOptions options,
                            const Paper& paper);

// The stream with the text-length command ESC "&l" lines "F" right after the
// line-spacing command, where the engine does not send it yet.
std::string WithTextLength(std::string bytes, int linesPerPage);

// Every page the interpreter prints from bytes, fed in chunks of chunkSize.
std::vector<PageContent> Pages(const std::string& bytes, const Paper& paper,
                               std::size_t chunkSize = 4096);

// The PDF of bytes on paper, with the title given.
std::string Pdf(const std::string& bytes, const Paper& paper, const std::string& title = {});
// The same pages drawn by cairo's PDF writer, as the renderer wrote them
// before.
std::string CairoPdf(const std::string& bytes, const Paper& paper);

// Runs a program with arguments and returns its standard output; the test
// fails when it exits otherwise than with status 0.
std::string RunTool(const std::vector<std::string>& argv);

// The text of one printed line: the characters on that baseline, with a
// blank for every empty column, from the page's left text edge.
std::string LineText(const PageContent& page, double baseline, double left, double pitch);

Paper PaperNamed(const std::string& name);

}  // namespace vorn::render::testing
