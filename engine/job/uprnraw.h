// UPrnRaw: one raw print job at a time on each thread.
//
// The whole state of the unit is PrinterHandle: the spooler whose printer is
// open, or none. StartJob sets it, EndJob and AbandonJob clear it. Each
// thread has a handle of its own, so a listing made on another thread (the
// window program's preview) runs beside a print run and neither sees the
// other's job. While a job is open, an interrupting signal waits until the
// job is cleaned up (interruption.h).
#pragma once

#include <cstdint>
#include <string>

#include "engine/job/spooler.h"

namespace vorn::UPrnRaw {

namespace detail {
// The open printer's spooler on this thread; null while no job is open.
inline thread_local Spooler* printerHandle = nullptr;
[[noreturn]] void RaiseNoJob();
}  // namespace detail

// Opens printerName on spooler and starts a raw document with its one page;
// the job is titled jobTitle, or documentName without one.
void StartJob(Spooler& spooler, const std::string& printerName, const std::string& documentName,
              const std::string& jobTitle = {});

// The open job's spooler; raises "no print job" without a job. A loop that
// writes single bytes may store them straight into its buffer
// (Spooler::FreeBegin).
inline Spooler& JobSpooler() {
  Spooler* handle = detail::printerHandle;
  if (handle == nullptr) detail::RaiseNoJob();
  return *handle;
}

// Sends count bytes to the open job, unchanged: one spooler write.
inline void WriteData(const char* data, std::int32_t count) { JobSpooler().Write(data, count); }

void EndPage();
void EndJob();
// Ends an open job without printing it; does nothing without one.
void AbandonJob() noexcept;

inline bool JobOpen() { return detail::printerHandle != nullptr; }

}  // namespace vorn::UPrnRaw
