// A client for tests of the test print server that the CTest fixtures
// printserver, printserver_nodefault and printserver_driverless start: a
// private CUPS server whose queues send every job to a loopback printer that
// keeps the bytes it received, one file per job; the driverless server also
// has a driverless printer that keeps every document it received.
//
// Tests that use a fixture get CUPS_SERVER (the server's socket) and
// VORN_TEST_PRINTSERVER_DIR (its directory) in their environment.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vorn::testing {

// The queues, in the order CUPS lists them.
inline constexpr const char* kAlphaRaw = "Alpha_Raw";        // raw; the default printer
inline constexpr const char* kOfficeLaser = "Office_Laser";  // PCL laser driver
inline constexpr const char* kPlotterRaw = "Plotter_Raw";    // raw
inline constexpr const char* kRejectRaw = "Reject_Raw";      // raw; tests may reject jobs on it
inline constexpr std::array<const char*, 4> kQueues = {kAlphaRaw, kOfficeLaser, kPlotterRaw,
                                                       kRejectRaw};
// The driverless server's own queue, its default printer: IPP Everywhere
// (lpadmin -m everywhere) on a printer that takes PDF and PWG raster only.
inline constexpr const char* kEverywhere = "Everywhere";
// The driverless printer's port, inside the server's own network namespace.
inline constexpr int kDriverlessPort = 8631;
// A second driverless printer of the driverless server, announced by DNS-SD
// in the server's namespace and with no queue: a CUPS client in the
// namespace (tests/printserver/in-namespace) finds it on the network, and
// cupsd makes a temporary queue of that name for a job sent to it.
inline constexpr const char* kAirEverywhere = "Air_Everywhere";
// The driverless server's other queues: IPP Everywhere and cups-filters'
// driverless driver on a printer that lists JPEG beside PDF and PWG raster,
// the Generic PostScript driver on a loopback printer, and a class of it and
// Office_Laser.
inline constexpr const char* kPhotoEverywhere = "Photo_Everywhere";
inline constexpr const char* kPhotoDriverless = "Photo_Driverless";
inline constexpr const char* kPostScriptGeneric = "PostScript_Generic";
inline constexpr const char* kPoolMixed = "Pool_Mixed";
// The driverless server's queues, in the order CUPS lists them.
inline constexpr std::array<const char*, 9> kDriverlessQueues = {
    kAlphaRaw,   kEverywhere, kOfficeLaser,       kPhotoDriverless, kPhotoEverywhere,
    kPlotterRaw, kPoolMixed,  kPostScriptGeneric, kRejectRaw};

// A job as the print server reports it.
struct ServerJob {
  int id = 0;
  std::string queue;
  std::string title;  // the job's name
  // "pending", "held", "processing", "stopped", "canceled", "aborted" or
  // "completed".
  std::string state;
};

class TestPrintServer {
 public:
  // The server of the fixture the test runs under (VORN_TEST_PRINTSERVER_DIR).
  // Throws std::runtime_error when the variable is not set.
  static TestPrintServer FromEnvironment();

  explicit TestPrintServer(std::string dir);

  const std::string& Dir() const { return dir_; }
  // The server's socket, as CUPS_SERVER names it.
  std::string SocketPath() const { return dir_ + "/cups.sock"; }

  // The file of every job that the queue's printer has received completely,
  // oldest first: the bytes of one connection (NNNNNN.bin) from a loopback
  // printer; from a driverless printer (Everywhere, Photo_Everywhere: the
  // photo printer's documents, of both its queues), the document as it came
  // (a PDF, PWG raster or JPEG file, JOB-NAME.EXT, where JOB counts from 1).
  std::vector<std::filesystem::path> ReceivedJobFiles(const std::string& queue) const;
  // The bytes of these files.
  std::vector<std::string> ReceivedJobs(const std::string& queue) const;
  std::size_t ReceivedJobCount(const std::string& queue) const;

  // Waits, at most timeout, until the queue's printer has received count jobs
  // (or more) completely and no job is pending on the server any more.
  // False when the time ran out.
  bool WaitForJobCount(const std::string& queue, std::size_t count,
                       std::chrono::milliseconds timeout) const;

  // Jobs of every queue that the server has not finished yet (pending, held,
  // processing, stopped).
  std::vector<ServerJob> PendingJobs() const;
  // Jobs of every queue that the server has finished (completed, canceled,
  // aborted), oldest first.
  std::vector<ServerJob> FinishedJobs() const;

  // The job's attributes as the server keeps them, each value as
  // ippAttributeString writes it ("2", "two-sided-long-edge", "1-1"; a
  // list joined by commas). Throws std::runtime_error when the server
  // refuses.
  std::map<std::string, std::string> JobAttributes(int id) const;

  // Cancels every job that the server has not finished yet, such as a job
  // whose document never arrived because the server was killed meanwhile (it
  // stays pending across a restart). Throws std::runtime_error when the
  // server refuses.
  void CancelPendingJobs() const;

  // The queue refuses new jobs (as cupsreject does) or takes them again (as
  // cupsaccept does). Throws std::runtime_error when the server refuses.
  void RejectJobs(const std::string& queue) const;
  void AcceptJobs(const std::string& queue) const;

  // Deletes the queue (as lpadmin -x does), such as the temporary queue cupsd
  // made for kAirEverywhere, so that later tests see the queues they expect;
  // a queue that is gone already is no error. Throws std::runtime_error when
  // the server refuses.
  void DeleteQueue(const std::string& queue) const;

  // A driverless printer that refused a job's document (a raw job) keeps
  // that job as its current one, waiting for data, and takes no other job:
  // the next job of its queue waits for good. Cancels that job, from inside
  // the server's namespace; nothing to cancel is no error.
  void ReleaseDriverlessPrinter() const;

 private:
  std::vector<ServerJob> Jobs(int which) const;
  void SetAccepting(const std::string& queue, bool accepting) const;

  std::string dir_;
};

}  // namespace vorn::testing
