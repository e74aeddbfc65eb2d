#include "tests/printserver/print_server.h"

#include <cups/cups.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <thread>

#include "tests/support/child_process.h"

namespace vorn::testing {
namespace {

namespace fs = std::filesystem;

struct HttpClose {
  void operator()(http_t* http) const noexcept { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// Connects to the server at socket, whatever CUPS_SERVER says.
Connection Connect(const std::string& socket) {
  Connection http(httpConnect2(socket.c_str(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER,
                               1, 30000, nullptr));
  if (!http)
    throw std::runtime_error("cannot connect to the test print server at " + socket + ": " +
                             cupsLastErrorString());
  return http;
}

std::string StateName(ipp_jstate_t state) {
  switch (state) {
    case IPP_JSTATE_PENDING:
      return "pending";
    case IPP_JSTATE_HELD:
      return "held";
    case IPP_JSTATE_PROCESSING:
      return "processing";
    case IPP_JSTATE_STOPPED:
      return "stopped";
    case IPP_JSTATE_CANCELED:
      return "canceled";
    case IPP_JSTATE_ABORTED:
      return "aborted";
    case IPP_JSTATE_COMPLETED:
      return "completed";
  }
  return "unknown";
}

// The completed job files of a loopback printer's queue (NNNNNN.bin), oldest
// first; a job still being received is NNNNNN.bin.part and not among them.
std::vector<fs::path> LoopbackJobFiles(const fs::path& queueDir) {
  std::vector<fs::path> files;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(queueDir, error))
    if (entry.path().extension() == ".bin") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// The files that the process recorded in pidFile has open; none when it does
// not run.
std::vector<fs::path> FilesOpenBy(const fs::path& pidFile) {
  std::ifstream in(pidFile);
  long pid = 0;
  std::vector<fs::path> open;
  if (!(in >> pid)) return open;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    fs::path target = fs::read_symlink(entry.path(), error);
    if (!error) open.push_back(target);
  }
  return open;
}

// The documents that the driverless printer keeps (JOB-NAME.EXT), in job
// order. One that it is still receiving is open in its process, and not
// among them.
std::vector<fs::path> DriverlessDocuments(const fs::path& pidFile, const fs::path& queueDir) {
  const std::vector<fs::path> receiving = FilesOpenBy(pidFile);
  std::vector<std::pair<unsigned long, fs::path>> documents;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(queueDir, error)) {
    const std::string name = entry.path().filename().string();
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string::npos || name.find_first_not_of("0123456789") != dash)
      continue;
    const fs::path path = fs::canonical(entry.path(), error);
    if (error || std::find(receiving.begin(), receiving.end(), path) != receiving.end()) continue;
    documents.emplace_back(std::stoul(name.substr(0, dash)), path);
  }
  std::sort(documents.begin(), documents.end());
  std::vector<fs::path> files;
  for (auto& document : documents) files.push_back(std::move(document.second));
  return files;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TestPrintServer TestPrintServer::FromEnvironment() {
  const char* dir = std::getenv("VORN_TEST_PRINTSERVER_DIR");
  if (dir == nullptr || *dir == '\0')
    throw std::runtime_error(
        "VORN_TEST_PRINTSERVER_DIR is not set: run this test under the printserver fixture");
  return TestPrintServer(dir);
}

TestPrintServer::TestPrintServer(std::string dir) : dir_(std::move(dir)) {}

std::vector<fs::path> TestPrintServer::ReceivedJobFiles(const std::string& queue) const {
  const fs::path queueDir = fs::path(dir_) / "printer" / queue;
  const fs::path run = fs::path(dir_) / "run";
  if (queue == kEverywhere) return DriverlessDocuments(run / "ippeveprinter.pid", queueDir);
  if (queue == kAirEverywhere)
    return DriverlessDocuments(run / ("ippeveprinter-" + queue + ".pid"), queueDir);
  if (queue == kPhotoEverywhere)
    return DriverlessDocuments(run / "ippeveprinter-photo.pid", queueDir);
  return LoopbackJobFiles(queueDir);
}

std::vector<std::string> TestPrintServer::ReceivedJobs(const std::string& queue) const {
  std::vector<std::string> jobs;
  for (const auto& file : ReceivedJobFiles(queue)) jobs.push_back(ReadFile(file));
  return jobs;
}

std::size_t TestPrintServer::ReceivedJobCount(const std::string& queue) const {
  return ReceivedJobFiles(queue).size();
}

bool TestPrintServer::WaitForJobCount(const std::string& queue, std::size_t count,
                                      std::chrono::milliseconds timeout) const {
  auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (ReceivedJobCount(queue) >= count && PendingJobs().empty()) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::vector<ServerJob> TestPrintServer::PendingJobs() const { return Jobs(CUPS_WHICHJOBS_ACTIVE); }

std::vector<ServerJob> TestPrintServer::FinishedJobs() const {
  return Jobs(CUPS_WHICHJOBS_COMPLETED);
}

std::map<std::string, std::string> TestPrintServer::JobAttributes(int id) const {
  Connection http = Connect(SocketPath());
  ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  const std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
  ipp_t* response = cupsDoRequest(http.get(), request, "/");
  if (response == nullptr || ippGetStatusCode(response) > IPP_STATUS_OK_CONFLICTING) {
    ippDelete(response);
    throw std::runtime_error("cannot read job " + std::to_string(id) + ": " +
                             cupsLastErrorString());
  }
  std::map<std::string, std::string> attributes;
  for (ipp_attribute_t* a = ippFirstAttribute(response); a != nullptr;
       a = ippNextAttribute(response)) {
    if (ippGetGroupTag(a) != IPP_TAG_JOB || ippGetName(a) == nullptr) continue;
    char value[2048];
    ippAttributeString(a, value, sizeof value);
    attributes[ippGetName(a)] = value;
  }
  ippDelete(response);
  return attributes;
}

std::vector<ServerJob> TestPrintServer::Jobs(int which) const {
  Connection http = Connect(SocketPath());
  cups_job_t* jobs = nullptr;
  int count = cupsGetJobs2(http.get(), &jobs, nullptr, 0, which);
  if (count < 0)
    throw std::runtime_error(std::string("cannot list the jobs: ") + cupsLastErrorString());
  std::vector<ServerJob> result;
  for (int i = 0; i < count; ++i)
    result.push_back(
        {jobs[i].id, jobs[i].dest, jobs[i].title ? jobs[i].title : "", StateName(jobs[i].state)});
  cupsFreeJobs(count, jobs);
  std::sort(result.begin(), result.end(),
            [](const ServerJob& a, const ServerJob& b) { return a.id < b.id; });
  return result;
}

void TestPrintServer::CancelPendingJobs() const {
  std::vector<ServerJob> pending = PendingJobs();
  Connection http = Connect(SocketPath());
  for (const ServerJob& job : pending)
    if (cupsCancelJob2(http.get(), job.queue.c_str(), job.id, 0) > IPP_STATUS_OK_CONFLICTING)
      throw std::runtime_error("cannot cancel job " + std::to_string(job.id) + ": " +
                               cupsLastErrorString());
}

void TestPrintServer::RejectJobs(const std::string& queue) const { SetAccepting(queue, false); }

void TestPrintServer::AcceptJobs(const std::string& queue) const { SetAccepting(queue, true); }

void TestPrintServer::DeleteQueue(const std::string& queue) const {
  Connection http = Connect(SocketPath());
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0,
                   "/printers/%s", queue.c_str());
  ipp_t* request = ippNewRequest(IPP_OP_CUPS_DELETE_PRINTER);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippDelete(cupsDoRequest(http.get(), request, "/admin/"));
  const ipp_status_t status = cupsLastError();
  if (status > IPP_STATUS_OK_CONFLICTING && status != IPP_STATUS_ERROR_NOT_FOUND)
    throw std::runtime_error("cannot delete the queue " + queue + ": " + cupsLastErrorString());
}

void TestPrintServer::ReleaseDriverlessPrinter() const {
  std::ifstream holder(dir_ + "/run/namespace.pid");
  std::string pid;
  if (!(holder >> pid)) throw std::runtime_error("the server has no namespace: " + dir_);
  const ChildResult result =
      RunChild({{"/usr/bin/nsenter", "--target", pid, "--net", "--mount", "/usr/bin/ipptool", "-q",
                 "ipp://127.0.0.1:" + std::to_string(kDriverlessPort) + "/ipp/print",
                 "cancel-current-job.test"}});
  if (result.timedOut) throw std::runtime_error("the driverless printer did not answer");
}

void TestPrintServer::SetAccepting(const std::string& queue, bool accepting) const {
  Connection http = Connect(SocketPath());
  ipp_t* request = ippNewRequest(accepting ? IPP_OP_CUPS_ACCEPT_JOBS : IPP_OP_CUPS_REJECT_JOBS);
  std::string uri = "ipp://localhost/printers/" + queue;
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
               cupsUser());
  ippDelete(cupsDoRequest(http.get(), request, "/admin/"));
  if (cupsLastError() > IPP_STATUS_OK_CONFLICTING)
    throw std::runtime_error(std::string(accepting ? "cannot accept" : "cannot reject") +
                             " jobs on " + queue + ": " + cupsLastErrorString());
}

}  // namespace vorn::testing
