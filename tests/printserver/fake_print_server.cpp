#include "tests/printserver/fake_print_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

namespace vorn::testing {
namespace {

// A loopback socket that listens on a port the system picks.
int Listen(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("cannot listen on a loopback port");
  port = ntohs(address.sin_port);
  return fd;
}

std::string LoopbackAddress(int port) { return "127.0.0.1:" + std::to_string(port); }

void AddPrinter(ipp_t* response, const std::string& name) {
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 631,
                   "/printers/%s", name.c_str());
  ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, name.c_str());
  ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr, uri);
  // Raw queues, as cupsd describes them: the listing goes out as PCL.
  ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-make-and-model", nullptr,
               "Local Raw Printer");
  ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-type", CUPS_PRINTER_LOCAL);
  ippAddInteger(response, IPP_TAG_PRINTER, IPP_TAG_ENUM, "printer-state", IPP_PSTATE_IDLE);
  ippAddBoolean(response, IPP_TAG_PRINTER, "printer-is-accepting-jobs", 1);
}

// The scripted answer to a request other than a stalled Send-Document.
ipp_t* Answer(const PrintServerScript& script, ipp_t* request) {
  ipp_t* response = ippNewResponse(request);
  const std::vector<std::string>& printers = script.printers;
  switch (ippGetOperation(request)) {
    case IPP_OP_CUPS_GET_PRINTERS:
      for (std::size_t i = 0; i < printers.size(); ++i) {
        if (i > 0) ippAddSeparator(response);
        AddPrinter(response, printers[i]);
      }
      if (printers.empty()) ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_FOUND);
      break;
    case IPP_OP_CUPS_GET_DEFAULT:
      if (printers.empty())
        ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_FOUND);
      else
        AddPrinter(response, printers.front());
      break;
    case IPP_OP_GET_PRINTER_ATTRIBUTES:
      if (script.takesJobs && !printers.empty())
        AddPrinter(response, printers.front());
      else
        ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_FOUND);
      break;
    case IPP_OP_CREATE_JOB:
      ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", ScriptedPrintServer::kJobId);
      ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_PENDING);
      break;
    case IPP_OP_CANCEL_JOB:
      break;
    default:
      ippSetStatusCode(response, IPP_STATUS_ERROR_OPERATION_NOT_SUPPORTED);
      break;
  }
  return response;
}

}  // namespace

SilentPrintServer::SilentPrintServer() { listener_ = Listen(port_); }

SilentPrintServer::~SilentPrintServer() { ::close(listener_); }

std::string SilentPrintServer::Address() const { return LoopbackAddress(port_); }

ScriptedPrintServer::ScriptedPrintServer(PrintServerScript script) : script_(std::move(script)) {
  listener_ = Listen(port_);
  acceptor_ = std::thread([this] { Accept(); });
}

ScriptedPrintServer::~ScriptedPrintServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    for (int fd : connections_) ::shutdown(fd, SHUT_RDWR);
  }
  stopped_.notify_all();
  ::shutdown(listener_, SHUT_RDWR);
  acceptor_.join();
  for (std::thread& server : servers_) server.join();
  ::close(listener_);
}

std::string ScriptedPrintServer::Address() const { return LoopbackAddress(port_); }

std::vector<int> ScriptedPrintServer::Operations() const {
  std::lock_guard lock(mutex_);
  return operations_;
}

std::vector<int> ScriptedPrintServer::CancelledJobs() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

// One thread per connection; the threads are joined when the server stops.
void ScriptedPrintServer::Accept() {
  for (;;) {
    http_t* client = httpAcceptConnection(listener_, 1);
    if (client == nullptr) return;
    std::lock_guard lock(mutex_);
    if (stopping_) {
      httpClose(client);
      return;
    }
    connections_.push_back(httpGetFd(client));
    servers_.emplace_back([this, client] { Serve(client); });
  }
}

// Answers the requests of one connection in turn, until the client closes
// it or the server stops. A Send-Document of a server that takes jobs is
// read no further than its request, and never answered.
void ScriptedPrintServer::Serve(http_t* client) {
  for (;;) {
    char resource[1024];
    if (httpReadRequest(client, resource, sizeof resource) != HTTP_STATE_POST) break;
    http_status_t status;
    while ((status = httpUpdate(client)) == HTTP_STATUS_CONTINUE) {
    }
    if (status != HTTP_STATUS_OK) break;
    if (httpGetExpect(client) == HTTP_STATUS_CONTINUE &&
        httpWriteResponse(client, HTTP_STATUS_CONTINUE) < 0)
      break;
    ipp_t* request = ippNew();
    if (ippRead(client, request) != IPP_STATE_DATA) {
      ippDelete(request);
      break;
    }
    const int operation = ippGetOperation(request);
    {
      std::lock_guard lock(mutex_);
      operations_.push_back(operation);
      if (operation == IPP_OP_CANCEL_JOB)
        if (ipp_attribute_t* job = ippFindAttribute(request, "job-id", IPP_TAG_INTEGER))
          cancelled_.push_back(ippGetInteger(job, 0));
    }
    if (operation == IPP_OP_SEND_DOCUMENT && script_.takesJobs) {
      ippDelete(request);
      std::unique_lock lock(mutex_);
      stopped_.wait(lock, [this] { return stopping_; });
      break;
    }
    ipp_t* response = Answer(script_, request);
    ippDelete(request);
    httpClearFields(client);
    httpSetField(client, HTTP_FIELD_CONTENT_TYPE, "application/ipp");
    httpSetLength(client, ippLength(response));
    const bool sent = httpWriteResponse(client, HTTP_STATUS_OK) == 0 &&
                      ippWrite(client, response) == IPP_STATE_DATA && httpFlushWrite(client) >= 0;
    ippDelete(response);
    if (!sent) break;
  }
  {
    std::lock_guard lock(mutex_);
    std::erase(connections_, httpGetFd(client));
  }
  httpClose(client);
}

}  // namespace vorn::testing
