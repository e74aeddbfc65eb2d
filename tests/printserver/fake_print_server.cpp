#include "tests/printserver/fake_print_server.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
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

void AddPrinter(ipp_t* response, const std::string& name, const std::string& makeAndModel) {
  char uri[1024];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 631,
                   "/printers/%s", name.c_str());
  ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_NAME, "printer-name", nullptr, name.c_str());
  ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_URI, "printer-uri-supported", nullptr, uri);
  ippAddString(response, IPP_TAG_PRINTER, IPP_TAG_TEXT, "printer-make-and-model", nullptr,
               makeAndModel.c_str());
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
        AddPrinter(response, printers[i], script.makeAndModel);
      }
      if (printers.empty()) ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_FOUND);
      break;
    case IPP_OP_CUPS_GET_DEFAULT:
      if (printers.empty())
        ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_FOUND);
      else
        AddPrinter(response, printers.front(), script.makeAndModel);
      break;
    case IPP_OP_GET_PRINTER_ATTRIBUTES:
      if (script.takesJobs && !printers.empty())
        AddPrinter(response, printers.front(), script.makeAndModel);
      else
        ippSetStatusCode(response, IPP_STATUS_ERROR_NOT_FOUND);
      break;
    case IPP_OP_CREATE_JOB:
      ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", ScriptedPrintServer::kJobId);
      ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_PENDING);
      break;
    case IPP_OP_CANCEL_JOB:
      break;
    case IPP_OP_SEND_DOCUMENT:
      ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_INTEGER, "job-id", ScriptedPrintServer::kJobId);
      ippAddInteger(response, IPP_TAG_JOB, IPP_TAG_ENUM, "job-state", IPP_JSTATE_PENDING);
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

std::vector<std::string> ScriptedPrintServer::DocumentFormats() const {
  std::lock_guard lock(mutex_);
  return formats_;
}

bool ScriptedPrintServer::StopsWithin(std::chrono::milliseconds time) {
  std::unique_lock lock(mutex_);
  return stopped_.wait_for(lock, time, [this] { return stopping_; });
}

bool ScriptedPrintServer::SendRaw(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t sent = ::send(fd, data, size, MSG_NOSIGNAL);
    if (sent <= 0) return false;
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
  return true;
}

// Answers a GET of a driver description as the script says, written raw on
// the connection, which then closes (as the answer says): the request's
// state in libcups stays unfinished.
void ScriptedPrintServer::AnswerDescription(http_t* client) {
  ++descriptionRequests_;
  const int fd = httpGetFd(client);
  const std::string& text = script_.descriptionText;
  if (script_.description == DescriptionAnswer::kNone) {
    const std::string notFound =
        "HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n";
    SendRaw(fd, notFound.data(), notFound.size());
    return;
  }
  // An endless answer claims a length that no reader gets to the end of.
  constexpr std::size_t kHugeSize = std::size_t{1} << 30;
  std::size_t length = text.size();
  if (script_.description == DescriptionAnswer::kHuge)
    length = (kHugeSize / std::max<std::size_t>(text.size(), 1)) * text.size();
  if (script_.description == DescriptionAnswer::kEndless) length = std::size_t{1} << 40;
  const std::string headers =
      "HTTP/1.1 200 OK\r\nConnection: close\r\n"
      "Content-Type: application/vnd.cups-ppd\r\n"
      "Content-Length: " +
      std::to_string(length) + "\r\n\r\n";
  if (!SendRaw(fd, headers.data(), headers.size())) return;
  switch (script_.description) {
    case DescriptionAnswer::kNone:
    case DescriptionAnswer::kWhole:
      if (SendRaw(fd, text.data(), text.size())) descriptionBytes_ += text.size();
      return;
    case DescriptionAnswer::kHuge:
    case DescriptionAnswer::kEndless:
      for (std::size_t sent = 0; sent < length && SendRaw(fd, text.data(), text.size());
           sent += text.size())
        descriptionBytes_ += text.size();
      return;
    case DescriptionAnswer::kTrickled:
      for (char c : text) {
        if (!SendRaw(fd, &c, 1)) return;
        ++descriptionBytes_;
        if (StopsWithin(std::chrono::seconds(2))) return;
      }
      return;
    case DescriptionAnswer::kStalled:
      if (SendRaw(fd, text.data(), text.size() / 2)) descriptionBytes_ += text.size() / 2;
      StopsWithin(std::chrono::hours(1));
      return;
  }
}

// Reads the rest of a Send-Document's body: the document.
bool ScriptedPrintServer::ReadDocument(http_t* client) {
  char buffer[65536];
  ssize_t got;
  while ((got = httpRead2(client, buffer, sizeof buffer)) > 0) {
  }
  return got == 0;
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
    const http_state_t state = httpReadRequest(client, resource, sizeof resource);
    if (state != HTTP_STATE_POST && state != HTTP_STATE_GET) break;
    http_status_t status;
    while ((status = httpUpdate(client)) == HTTP_STATUS_CONTINUE) {
    }
    if (status != HTTP_STATUS_OK) break;
    if (state == HTTP_STATE_GET) {
      AnswerDescription(client);
      break;
    }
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
      if (operation == IPP_OP_SEND_DOCUMENT) {
        ipp_attribute_t* format = ippFindAttribute(request, "document-format", IPP_TAG_MIMETYPE);
        const char* name = format != nullptr ? ippGetString(format, 0, nullptr) : nullptr;
        formats_.emplace_back(name != nullptr ? name : "");
      }
    }
    if (operation == IPP_OP_SEND_DOCUMENT && script_.takesJobs && script_.readsDocuments &&
        !ReadDocument(client)) {
      ippDelete(request);
      break;
    }
    if (operation == IPP_OP_SEND_DOCUMENT && script_.takesJobs && !script_.readsDocuments) {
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
