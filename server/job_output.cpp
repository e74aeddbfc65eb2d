#include "server/job_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/base/vorn_error.h"
#include "server/stop_signal.h"

namespace vorn::server {

bool JobMustStop(pappl_job_t* job) {
  return papplJobIsCanceled(job) || StopSignalled() ||
         papplSystemIsShutdown(papplPrinterGetSystem(papplJobGetPrinter(job)));
}

void NoteJobStopped(pappl_job_t* job) {
  if (!papplJobIsCanceled(job))
    papplJobSetMessage(job, "The server stopped before the job was printed.");
  papplLogJob(job, PAPPL_LOGLEVEL_INFO, "Stopped before the job was complete; nothing printed.");
}

bool JobOutput::Failed(const char* format, const char* detail) {
  papplJobSetMessage(job_, format, detail);
  papplLogJob(job_, PAPPL_LOGLEVEL_ERROR, format, detail);
  return false;
}

JobOutput::JobOutput(pappl_job_t* job) : job_(job) {
  char name[1024];
  fd_ = papplJobOpenFile(job, name, sizeof name, nullptr, "pcl", "w");
  if (fd_ < 0)
    RaiseInOutError(std::string("Cannot create the job's file: ") + std::strerror(errno));
  path_ = name;
}

JobOutput::~JobOutput() {
  if (fd_ >= 0) close(fd_);
  if (!path_.empty()) unlink(path_.c_str());
}

void JobOutput::Put(const char* data, std::size_t size) {
  if (JobMustStop(job_)) throw JobStopped();
  while (size > 0) {
    const ssize_t written = write(fd_, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      RaiseInOutError(std::string("Cannot write the job's file: ") + std::strerror(errno));
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
}

bool JobOutput::Deliver(pappl_device_t* device) {
  if (JobMustStop(job_)) return false;
  // Once the device has the first byte, the job goes out whole: stopping
  // half-way would leave half a job at the printer.
  // The job's file is open for writing only.
  const int in = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Failed("Cannot read the job's file: %s", std::strerror(errno));
  char buffer[65536];
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int err = errno;
      close(in);
      return Failed("Cannot read the job's file: %s", std::strerror(err));
    }
    if (got == 0) break;
    if (papplDeviceWrite(device, buffer, static_cast<std::size_t>(got)) < 0) {
      close(in);
      return Failed("Cannot write to the printer.%s", "");
    }
  }
  close(in);
  papplDeviceFlush(device);
  return true;
}

}  // namespace vorn::server
