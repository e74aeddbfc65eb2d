// A converter of a print job's bytes: a spooler passes the engine's PCL
// through it on the way out, and the destination receives the document it
// makes (a PDF), never the PCL. The engine knows only this interface; the
// programs plug in the renderer (render/), so the engine's bytes and the
// engine itself stay as they are.
#pragma once

#include <cstddef>
#include <string>

#include "engine/job/paper.h"

namespace vorn {

// Where a converted document goes: the destination's own byte output.
// Raises the destination's error (the spooler rule, spooler.h) when bytes
// cannot leave.
class ConvertedOutput {
 public:
  virtual ~ConvertedOutput() = default;
  virtual void Put(const char* data, std::size_t size) = 0;
};

class JobConverter {
 public:
  virtual ~JobConverter() = default;

  // The MIME type of the documents it makes ("application/pdf").
  virtual std::string MediaType() = 0;
  // A document begins: what it makes goes to output, laid out on paper
  // (as ListingPaper chose it); title is the document's title.
  virtual void Begin(ConvertedOutput& output, const Paper& paper, const std::string& title) = 0;
  // The job's next bytes, in order.
  virtual void Convert(const char* data, std::size_t size) = 0;
  // The job's end: the rest of the document goes out.
  virtual void End() = 0;
  // The job ends unfinished: nothing more goes out, what was made is
  // dropped.
  virtual void Drop() noexcept = 0;
};

}  // namespace vorn
