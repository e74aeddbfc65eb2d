// Fixed platform parts for tests: a printer list, a clock and in-memory files.
#pragma once

#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/job/printer_list.h"
#include "engine/listing/clock.h"
#include "engine/text/file_reader.h"

namespace vorn::testing {

class FixedPrinterList final : public PrinterList {
 public:
  std::vector<std::string> names;
  int defaultIndex = -1;                 // -1: no default printer
  std::optional<std::string> listError;  // an EPrinter message: the list was not read

  FixedPrinterList() = default;
  FixedPrinterList(std::vector<std::string> n, int d) : names(std::move(n)), defaultIndex(d) {}

  int Count() const override { return static_cast<int>(names.size()); }
  std::string Name(int index) const override;
  int DefaultIndex() const override;
  void RaiseReadError() const override;
};

class FixedClock final : public Clock {
 public:
  std::tm when{};
  // year, month 1-12, day, hour, minute; weekday computed.
  FixedClock(int year, int month, int day, int hour, int minute);
  std::tm Now() const override { return when; }
};

// A clock that moves: every reading is one minute later than the one
// before, so that a time read twice shows.
class MovingClock final : public Clock {
 public:
  // The first reading: year, month 1-12, day, hour, minute.
  MovingClock(int year, int month, int day, int hour, int minute);
  std::tm Now() const override;

 private:
  std::time_t first_;
  mutable int readings_ = 0;
};

// Files held in memory. A file can be made to fail at open, or at the read
// that would go past failAfter bytes. Reads come in small pieces so that the
// refill path is exercised.
class MemoryFileOpener final : public FileOpener {
 public:
  struct File {
    std::string bytes;
    std::optional<std::string> openError;  // the reason, e.g. "Permission denied"
    std::optional<std::size_t> failAfter;  // a read past this many bytes fails
  };
  std::map<std::string, File> files;
  std::size_t chunkSize = 7;
  int openReaders = 0;  // readers open now

  std::unique_ptr<FileReader> Open(const std::string& path) override;
};

}  // namespace vorn::testing
