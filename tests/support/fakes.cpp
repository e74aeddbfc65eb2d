#include "tests/support/fakes.h"

#include <algorithm>

#include "engine/base/vorn_error.h"

namespace vorn::testing {

std::string FixedPrinterList::Name(int index) const {
  CheckPrinterIndex(*this, index);
  return names[static_cast<std::size_t>(index)];
}

int FixedPrinterList::DefaultIndex() const {
  RaiseReadError();
  if (defaultIndex < 0) RaisePrinterError("There is no default printer currently selected");
  return defaultIndex;
}

void FixedPrinterList::RaiseReadError() const {
  if (listError) RaisePrinterError(*listError);
}

FixedClock::FixedClock(int year, int month, int day, int hour, int minute) {
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_isdst = -1;
  std::tm copy = when;
  timegm(&copy);  // fills the weekday
  when.tm_wday = copy.tm_wday;
  when.tm_yday = copy.tm_yday;
}

MovingClock::MovingClock(int year, int month, int day, int hour, int minute) {
  std::tm start = FixedClock(year, month, day, hour, minute).when;
  first_ = timegm(&start);
}

std::tm MovingClock::Now() const {
  const std::time_t now = first_ + 60 * static_cast<std::time_t>(readings_++);
  std::tm when{};
  gmtime_r(&now, &when);
  return when;
}

namespace {

class MemoryFileReader final : public FileReader {
 public:
  MemoryFileReader(const MemoryFileOpener::File& file, std::string path, std::size_t chunk,
                   int& openReaders)
      : file_(file), path_(std::move(path)), chunk_(chunk), openReaders_(openReaders) {
    ++openReaders_;
  }
  ~MemoryFileReader() override { Close(); }
  void Close() noexcept override {
    if (!closed_) --openReaders_;
    closed_ = true;
  }

 protected:
  int Refill() override {
    if (closed_ || position_ >= file_.bytes.size()) {
      if (!closed_ && file_.failAfter && position_ >= *file_.failAfter)
        RaiseInOutError("Cannot read " + path_ + ": Input/output error");
      return -1;
    }
    std::size_t end = std::min(file_.bytes.size(), position_ + chunk_);
    if (file_.failAfter && end > *file_.failAfter) {
      if (position_ >= *file_.failAfter)
        RaiseInOutError("Cannot read " + path_ + ": Input/output error");
      end = *file_.failAfter;
    }
    const char* base = file_.bytes.data();
    SetData(base + position_, base + end);
    position_ = end;
    return Get();
  }

 private:
  const MemoryFileOpener::File& file_;
  std::string path_;
  std::size_t chunk_;
  int& openReaders_;
  std::size_t position_ = 0;
  bool closed_ = false;
};

}  // namespace

std::unique_ptr<FileReader> MemoryFileOpener::Open(const std::string& path) {
  auto found = files.find(path);
  if (found == files.end()) RaiseInOutError("Cannot open " + path + ": No such file or directory");
  if (found->second.openError)
    RaiseInOutError("Cannot open " + path + ": " + *found->second.openError);
  return std::make_unique<MemoryFileReader>(found->second, path, chunkSize, openReaders);
}

}  // namespace vorn::testing
