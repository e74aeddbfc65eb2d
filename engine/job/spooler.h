// The platform's print spooler, as the raw spool job sees it.
//
// Each call stands for one spooler call of a raw print job: open a printer
// by name, start a raw document and its page, write bytes, end the page and
// the document, close.
//
// One rule for failures: a call that fails raises a VornError, worded by the
// layer with what it knows (a file's own reason, an unreachable server), or
// else with the raw spool job's own message for that call (RaiseWriteRefused
// and its kin below). No call answers a failure with a value, except
// OpenPrinter's false, which means "no printer of that name" and which the
// raw spool job reports together with the name.
//
// Writes have an inline fast path: a layer that joins writes (see
// BufferedSpooler) hands the base class a buffer, and a write that fits is a
// copy, with no virtual call and no system call. A layer without a buffer
// (the tests' recording spooler) sees every write as its own WriteSlow call.
// A write that leaves the buffer first looks for an interrupting signal.
//
// What leaves is the engine's PCL unless the document is to be sent as a
// PDF (SetDocumentFormat): a spooler that can send one passes the bytes
// through the converter the program plugged in (job_converter.h).
#pragma once

#include <cstdint>
#include <cstring>
#include <source_location>
#include <string>

#include "engine/base/interruption.h"
#include "engine/job/document_format.h"
#include "engine/job/job_converter.h"

namespace vorn {

// The raw spool job's messages for a call that the spooler refused without
// saying why.
[[noreturn]] void RaiseStartDocRefused();
// The same with the reason the spooler gave, after the usual text.
[[noreturn]] void RaiseStartDocRefused(
    const std::string& reason, std::source_location where = std::source_location::current());
[[noreturn]] void RaiseWriteRefused();
[[noreturn]] void RaiseEndDocRefused();

class Spooler {
 public:
  virtual ~Spooler() = default;
  Spooler() = default;
  Spooler(const Spooler&) = delete;
  Spooler& operator=(const Spooler&) = delete;

  // OpenPrinter: false when the spooler knows no printer of that name.
  virtual bool OpenPrinter(const std::string& printerName) = 0;
  // StartDocPrinter with data type RAW. The job is known by jobTitle where
  // the spooler shows jobs (the name of the file printed), the document by
  // documentName.
  virtual void StartDoc(const std::string& documentName, const std::string& jobTitle) = 0;
  virtual void StartPage() = 0;
  virtual void EndPage() = 0;
  // EndDocPrinter: passes on what is buffered and hands the document over.
  virtual void EndDoc() = 0;
  // ClosePrinter: releases the printer and everything the job holds.
  virtual void ClosePrinter() = 0;
  // Ends an open document without printing it (cancels the job, removes the
  // half-written file) and releases the printer.
  virtual void Abandon() = 0;

  // How the next documents are sent, and what makes a PDF of the engine's
  // bytes (none: only PCL can be sent). Kept until set again.
  void SetDocumentFormat(const DocumentFormat& format, JobConverter* converter) {
    format_ = format;
    converter_ = converter;
  }

  // Whether the open document's destination picks the pages of the
  // format's page ranges itself (a PDF job asks the print server to); else
  // only the selected pages are to be sent (page_selection.h).
  virtual bool SelectsPages() const { return false; }

  // WritePrinter: passes the bytes on unchanged.
  void Write(const char* data, std::int32_t count) {
    if (count > 0 &&
        static_cast<std::size_t>(count) <= static_cast<std::size_t>(bufferEnd_ - bufferNext_)) {
      std::memcpy(bufferNext_, data, static_cast<std::size_t>(count));
      bufferNext_ += count;
      return;
    }
    CheckInterruption();
    WriteSlow(data, count);
  }

  // The free part of the buffer, for a loop that writes many single bytes in
  // a row: it stores each byte at the next free place, exactly as
  // Write(&byte, 1) would, keeps the pointers in registers meanwhile, and
  // says with Commit where it stopped. Empty when the layer has no buffer;
  // then every byte must go through Write.
  char* FreeBegin() const { return bufferNext_; }
  char* FreeEnd() const { return bufferEnd_; }
  void Commit(char* next) { bufferNext_ = next; }

 protected:
  const DocumentFormat& RequestedFormat() const { return format_; }
  JobConverter* PdfConverter() const { return converter_; }

  // Called when a write does not fit the buffer (or there is none).
  virtual void WriteSlow(const char* data, std::int32_t count) = 0;

  // The buffer that Write fills; an empty range turns the fast path off.
  void SetBuffer(char* begin, char* end) {
    bufferBegin_ = bufferNext_ = begin;
    bufferEnd_ = end;
  }
  char* BufferBegin() const { return bufferBegin_; }
  std::size_t BufferedBytes() const { return static_cast<std::size_t>(bufferNext_ - bufferBegin_); }
  void DiscardBuffered() { bufferNext_ = bufferBegin_; }

 private:
  DocumentFormat format_;
  JobConverter* converter_ = nullptr;
  char* bufferBegin_ = nullptr;
  char* bufferNext_ = nullptr;
  char* bufferEnd_ = nullptr;
};

}  // namespace vorn
