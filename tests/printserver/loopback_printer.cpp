// A network printer for tests: accepts raw print connections on a loopback
// port and keeps each connection's bytes in a file of its own.
//
// Usage: loopback_printer QUEUE_DIR
//
// Listens on 127.0.0.1 at a port the system picks, and writes that port to
// QUEUE_DIR/port once connections are accepted, so the print server's queue
// can be pointed at it without a race for a free port. Connection N is kept
// in QUEUE_DIR/NNNNNN.bin; while it is open the file is NNNNNN.bin.part, so a
// reader knows that a .bin file is complete. Runs until it is killed.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "loopback_printer: %s: %s\n", what.c_str(), std::strerror(errno));
  std::exit(1);
}

// Binds a listening socket to 127.0.0.1 on a port of the system's choosing.
int ListenOnLoopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) Fail("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Fail("bind");
  if (::listen(fd, 16) != 0) Fail("listen");
  socklen_t length = sizeof address;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) Fail("getsockname");
  port = ntohs(address.sin_port);
  return fd;
}

// Writes text to path through a temporary file, so a reader never sees half.
void WriteAtomically(const fs::path& path, const std::string& text) {
  fs::path partial = path;
  partial += ".part";
  FILE* file = std::fopen(partial.c_str(), "w");
  if (file == nullptr) Fail("cannot create " + partial.string());
  std::fputs(text.c_str(), file);
  if (std::fclose(file) != 0) Fail("cannot write " + partial.string());
  fs::rename(partial, path);
}

// The number after the highest job file already in dir, so a restarted
// printer never overwrites what an earlier run received.
int NextJobNumber(const fs::path& dir) {
  int highest = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    int number = std::atoi(entry.path().filename().c_str());
    if (number > highest) highest = number;
  }
  return highest + 1;
}

std::string JobFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "%06d.bin", number);
  return name;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Copies one connection into its job file until the sender closes, then
// closes the connection (the print server waits for that) and publishes the
// file under its final name.
void ReceiveJob(int connection, const fs::path& file) {
  fs::path partial = file;
  partial += ".part";
  int out = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (out < 0) Fail("cannot create " + partial.string());
  char buffer[64 * 1024];
  for (;;) {
    ssize_t got = ::read(connection, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    if (!WriteAll(out, buffer, static_cast<std::size_t>(got)))
      Fail("cannot write " + partial.string());
  }
  ::close(connection);
  if (::close(out) != 0) Fail("cannot write " + partial.string());
  fs::rename(partial, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: loopback_printer QUEUE_DIR\n");
    return 2;
  }
  // A sender that goes away mid-job must not take the printer down with it.
  ::signal(SIGPIPE, SIG_IGN);
  fs::path dir = argv[1];
  fs::create_directories(dir);
  int port = 0;
  int listener = ListenOnLoopback(port);
  int next = NextJobNumber(dir);
  WriteAtomically(dir / "port", std::to_string(port) + "\n");
  for (;;) {
    int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) {
      if (errno == EINTR || errno == ECONNABORTED) continue;
      Fail("accept");
    }
    ReceiveJob(connection, dir / JobFileName(next++));
  }
}
