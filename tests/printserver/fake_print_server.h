// Print servers that no real cupsd can be, on a loopback port of the test's
// own (CUPS_SERVER=Address()): one that accepts connections and never
// answers, and one that answers from a script, with printer names that hold
// control characters (cupsd refuses such names) and a job whose document it
// stops reading.
#pragma once

#include <cups/http.h>

#include <condition_variable>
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

struct PrintServerScript {
  // The server's printers in order; the first is its default.
  std::vector<std::string> printers;
  // Opening a printer finds it and a job is created (job-id kJobId); its
  // document is never read past the request, so the client's upload stalls
  // once the connection's buffers are full. Otherwise no printer can be
  // opened (client-error-not-found).
  bool takesJobs = false;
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

 private:
  void Accept();
  void Serve(http_t* client);

  PrintServerScript script_;
  int listener_ = -1;
  int port_ = 0;
  mutable std::mutex mutex_;
  bool stopping_ = false;
  std::condition_variable stopped_;
  std::vector<int> connections_;  // open client sockets, shut down when stopping
  std::vector<int> operations_;
  std::vector<int> cancelled_;
  std::vector<std::thread> servers_;
  std::thread acceptor_;
};

}  // namespace vorn::testing
