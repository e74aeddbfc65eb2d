// Print servers that no real cupsd can be, on a loopback port of the test's
// own (CUPS_SERVER=Address()): one that accepts connections and never
// answers, and one that answers from a script, with printer names that hold
// control characters (cupsd refuses such names), a job whose document it
// stops reading, and driver descriptions that are huge, endless, trickled
// or cut off.
#pragma once

#include <cups/http.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vorn::testing {

// Listens and never accepts: the system completes each connection, and no
// request is ever read or answered.
class SilentPrintServer {
 public:
  SilentPrintServer();
  ~SilentPrintServer();
  SilentPrintServer(const SilentPrintServer&) = delete;
  SilentPrintServer& operator=(const SilentPrintServer&) = delete;

  std::string Address() const;  // 127.0.0.1:PORT

 private:
  int listener_ = -1;
  int port_ = 0;
};

// How the server answers a request for a printer's driver description
// (GET /printers/NAME.ppd).
enum class DescriptionAnswer {
  kNone,      // not found, as for a raw queue
  kWhole,     // the text, at once
  kHuge,      // the text over and over, to 1 GiB
  kEndless,   // the text over and over, for good
  kTrickled,  // the text, one byte every two seconds
  kStalled,   // the headers and the first half of the text, then nothing
};

struct PrintServerScript {
  // The server's printers in order; the first is its default.
  std::vector<std::string> printers;
  // Opening a printer finds it and a job is created (job-id kJobId); its
  // document is never read past the request, so the client's upload stalls
  // once the connection's buffers are full. Otherwise no printer can be
  // opened (client-error-not-found).
  bool takesJobs = false;
  // The printers' make and model: a raw queue's unless set.
  std::string makeAndModel = "Local Raw Printer";
  DescriptionAnswer description = DescriptionAnswer::kNone;
  std::string descriptionText = "";
  // With takesJobs: the document of Send-Document is read to its end and
  // the job accepted, rather than left unread.
  bool readsDocuments = false;
};

class ScriptedPrintServer {
 public:
  static constexpr int kJobId = 7;

  explicit ScriptedPrintServer(PrintServerScript script);
  // Stops serving: every connection is shut down.
  ~ScriptedPrintServer();
  ScriptedPrintServer(const ScriptedPrintServer&) = delete;
  ScriptedPrintServer& operator=(const ScriptedPrintServer&) = delete;

  std::string Address() const;  // 127.0.0.1:PORT

  // The IPP operations received so far, in order (Create-Job is 5, Cancel-Job
  // is 8, ...), and the job ids that Cancel-Job named.
  std::vector<int> Operations() const;
  std::vector<int> CancelledJobs() const;
  // The document-format of each Send-Document, in order.
  std::vector<std::string> DocumentFormats() const;
  // Requests for a driver description so far, and the bytes of description
  // text sent in all.
  int DescriptionRequests() const { return descriptionRequests_; }
  std::size_t DescriptionBytesSent() const { return descriptionBytes_; }

 private:
  void Accept();
  void Serve(http_t* client);
  void AnswerDescription(http_t* client);
  bool ReadDocument(http_t* client);
  // Sends size bytes raw on the connection; false once it is closed or the
  // server stops.
  bool SendRaw(int fd, const char* data, std::size_t size);
  // Waits for the time given, or less when the server stops; true when it
  // did.
  bool StopsWithin(std::chrono::milliseconds time);

  PrintServerScript script_;
  int listener_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  bool stopping_ = false;
  std::condition_variable stopped_;
  std::vector<int> connections_;  // open client sockets, shut down when stopping
  std::vector<int> operations_;
  std::vector<int> cancelled_;
  std::vector<std::string> formats_;
  std::atomic<int> descriptionRequests_ = 0;
  std::atomic<std::size_t> descriptionBytes_ = 0;
  std::vector<std::thread> servers_;
  std::thread acceptor_;
};

}  // namespace vorn::testing
