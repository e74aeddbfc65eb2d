// A job's bytes on their way to the printer: written first to a file of the
// job's own in the spool directory, and passed to the device only when the
// whole job is made. A job that is cancelled, or that the server stops for
// (a signal, a shutdown), therefore never reaches the device in part.
#pragma once

#include <pappl/pappl.h>

#include <string>

#include "driver/byte_sink.h"

namespace vorn::server {

class JobOutput final : public ByteSink {
 public:
  // Raises VornError when the file cannot be made.
  explicit JobOutput(pappl_job_t* job);
  ~JobOutput() override;
  JobOutput(const JobOutput&) = delete;
  JobOutput& operator=(const JobOutput&) = delete;

  // Raises JobStopped when the job was cancelled or the server is stopping,
  // a VornError when the file cannot take the bytes.
  void Put(const char* data, std::size_t size) override;

  // Passes the whole job to the device; false (with the job's message set)
  // when the device failed or the job was stopped before it began.
  bool Deliver(pappl_device_t* device);

 private:
  // Sets the job's message and logs it; returns false.
  bool Failed(const char* format, const char* detail);

  pappl_job_t* job_;
  int fd_ = -1;
  std::string path_;
};

// The job was cancelled, or the server is stopping.
class JobStopped final : public std::exception {
 public:
  const char* what() const noexcept override { return "Job stopped"; }
};

// True when the job should stop: cancelled, or the server shutting down.
bool JobMustStop(pappl_job_t* job);

// Logs that the job stopped before it was made, and, when the server is
// stopping rather than the job cancelled, says so in the job's message.
void NoteJobStopped(pappl_job_t* job);

}  // namespace vorn::server
