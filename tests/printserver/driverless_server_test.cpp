// The driverless test print server itself, through CUPS's own clients: its
// queues' drivers as the CUPS layer will read them, a PDF that the
// driverless printer receives, raw bytes that a loopback printer keeps
// unchanged and that the driverless printer refuses, and DNS-SD shut in the
// server's own network namespace.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/printserver/print_server.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_dir.h"

namespace vorn {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace std::string_literals;
using testing::ChildResult;
using testing::ReadWholeFile;
using testing::RunChild;
using testing::ScratchDir;
using testing::TestPrintServer;

constexpr auto kJobTimeout = 60s;

ChildResult RunProgram(std::vector<std::string> argv) {
  ChildResult result = RunChild({std::move(argv)});
  EXPECT_FALSE(result.timedOut);
  return result;
}

// A one-page PDF (Letter) that shows text in Courier, with an exact
// cross-reference table so that every reader takes it as it is.
std::string OnePagePdf(const std::string& text) {
  const std::string content = "BT /F1 12 Tf 72 720 Td (" + text + ") Tj ET";
  const std::vector<std::string> objects = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R"
      " /Resources << /Font << /F1 5 0 R >> >> >>",
      "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream",
      "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"};
  std::string pdf = "%PDF-1.4\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    std::string entry = std::to_string(offset);
    pdf += std::string(10 - entry.size(), '0') + entry + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

struct QueueAttributes {
  std::string makeAndModel;
  std::vector<std::string> documentFormats;
};

QueueAttributes AttributesOf(const std::string& queue) {
  ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  const std::string uri = "ipp://localhost/printers/" + queue;
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
  static const char* const kWanted[] = {"printer-make-and-model", "document-format-supported"};
  ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 2, nullptr,
                kWanted);
  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  QueueAttributes attributes;
  if (response == nullptr) {
    ADD_FAILURE() << "no attributes of " << queue << ": " << cupsLastErrorString();
    return attributes;
  }
  if (ipp_attribute_t* model = ippFindAttribute(response, "printer-make-and-model", IPP_TAG_TEXT))
    attributes.makeAndModel = ippGetString(model, 0, nullptr);
  if (ipp_attribute_t* formats =
          ippFindAttribute(response, "document-format-supported", IPP_TAG_MIMETYPE))
    for (int i = 0; i < ippGetCount(formats); ++i)
      attributes.documentFormats.push_back(ippGetString(formats, i, nullptr));
  ippDelete(response);
  return attributes;
}

// The lines of the queue's driver description that name filters
// (*cupsFilter and *cupsFilter2), in order, as the server hands it out; none
// for a queue without one (a raw queue).
std::optional<std::vector<std::string>> FilterLinesOf(const std::string& queue) {
  ScratchDir scratch;
  const std::string path = scratch.Write("queue.ppd", "");  // cupsGetFile does not create it
  std::unique_ptr<http_t, void (*)(http_t*)> http(
      httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 30000,
                   nullptr),
      httpClose);
  if (!http || cupsGetFile(http.get(), ("/printers/" + queue + ".ppd").c_str(), path.c_str()) !=
                   HTTP_STATUS_OK)
    return std::nullopt;
  std::vector<std::string> lines;
  std::istringstream ppd(ReadWholeFile(path));
  for (std::string line; std::getline(ppd, line);)
    if (line.rfind("*cupsFilter", 0) == 0) lines.push_back(line);
  return lines;
}

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// What the CUPS layer decides from: the filter lines of each queue's driver,
// and its make and model. document-format-supported cannot tell them apart:
// the server lists PDF for a raw queue as for the driverless one.
TEST(DriverlessServer, QueuesDescribeTheirDrivers) {
  struct Case {
    const char* queue;
    std::optional<std::vector<std::string>> filterLines;
    const char* makeAndModel;  // how it ends
  };
  const Case cases[] = {
      {testing::kEverywhere,
       std::vector<std::string>{R"(*cupsFilter2: "application/vnd.cups-pdf application/pdf 10 -")",
                                R"(*cupsFilter2: "image/pwg-raster image/pwg-raster 100 -")"},
       " - IPP Everywhere"},
      {testing::kOfficeLaser,
       std::vector<std::string>{R"(*cupsFilter: "application/vnd.cups-raster 50 rastertohp")"},
       "Generic PCL Laser Printer"},
      {testing::kAlphaRaw, std::nullopt, "Local Raw Printer"},
      // A printer that lists JPEG gets a filter line for it.
      {testing::kPhotoEverywhere,
       std::vector<std::string>{R"(*cupsFilter2: "image/jpeg image/jpeg 0 -")",
                                R"(*cupsFilter2: "application/vnd.cups-pdf application/pdf 10 -")",
                                R"(*cupsFilter2: "image/pwg-raster image/pwg-raster 100 -")"},
       " - IPP Everywhere"},
      {testing::kPhotoDriverless,
       std::vector<std::string>{R"(*cupsFilter2: "application/vnd.cups-pdf application/pdf 200 -")",
                                R"(*cupsFilter2: "image/pwg-raster image/pwg-raster 10 -")",
                                R"(*cupsFilter2: "image/jpeg image/jpeg 0 -")"},
       ", driverless, cups-filters 1.28.17"},
      {testing::kPostScriptGeneric, std::vector<std::string>{}, "Generic PostScript Printer"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FilterLinesOf(c.queue), c.filterLines) << c.queue;
    const QueueAttributes attributes = AttributesOf(c.queue);
    EXPECT_TRUE(attributes.makeAndModel.ends_with(c.makeAndModel)) << attributes.makeAndModel;
    EXPECT_TRUE(Contains(attributes.documentFormats, "application/pdf")) << c.queue;
  }
}

TEST(DriverlessServer, HasItsQueuesWithTheDriverlessOneAsDefault) {
  cups_dest_t* dests = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
  std::vector<std::string> names;
  for (int i = 0; i < count; ++i) names.push_back(dests[i].name);
  cupsFreeDests(count, dests);
  EXPECT_EQ(names, std::vector<std::string>(testing::kDriverlessQueues.begin(),
                                            testing::kDriverlessQueues.end()));

  ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/");
  ASSERT_NE(response, nullptr) << cupsLastErrorString();
  ipp_attribute_t* name = ippFindAttribute(response, "printer-name", IPP_TAG_NAME);
  EXPECT_STREQ(name ? ippGetString(name, 0, nullptr) : "", testing::kEverywhere);
  ippDelete(response);
}

// A PDF sent to the driverless queue reaches the printer as a PDF with the
// same page and text, and its job completes.
TEST(DriverlessServer, PdfToTheDriverlessQueueArrives) {
  TestPrintServer server = TestPrintServer::FromEnvironment();
  ScratchDir scratch;
  const std::string pdf = scratch.Write("page.pdf", OnePagePdf("Fixture page 1"));
  const std::size_t before = server.ReceivedJobCount(testing::kEverywhere);

  ChildResult lp =
      RunProgram({"/usr/bin/lp", "-d", testing::kEverywhere, "-t", "fixture pdf", pdf});
  ASSERT_EQ(lp.status, 0) << lp.err;
  ASSERT_TRUE(server.WaitForJobCount(testing::kEverywhere, before + 1, kJobTimeout));
  ASSERT_FALSE(server.FinishedJobs().empty());
  EXPECT_EQ(server.FinishedJobs().back().queue, testing::kEverywhere);
  EXPECT_EQ(server.FinishedJobs().back().state, "completed");

  const fs::path received = server.ReceivedJobFiles(testing::kEverywhere).back();
  EXPECT_EQ(received.extension(), ".pdf");
  EXPECT_TRUE(received.filename().string().ends_with("-fixture_pdf.pdf")) << received;
  ChildResult info = RunProgram({"/usr/bin/pdfinfo", received.string()});
  EXPECT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Pages:           1\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Page size:       612 x 792 pts (letter)"), std::string::npos)
      << info.out;
  ChildResult text = RunProgram({"/usr/bin/pdftotext", received.string(), "-"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Fixture page 1"), std::string::npos) << text.out;
}

// A raw job reaches a loopback printer byte for byte, through the raw queue
// and through the queue with a PCL driver alike.
TEST(DriverlessServer, RawJobsArriveUnchanged) {
  TestPrintServer server = TestPrintServer::FromEnvironment();
  ScratchDir scratch;
  const std::string bytes =
      "\x1b"
      "E\x1b&l0O raw \x00\x7f\x80\xff\r\n\f"s;
  const std::string file = scratch.Write("job.pcl", bytes);
  for (const char* queue : {testing::kAlphaRaw, testing::kOfficeLaser}) {
    const std::size_t before = server.ReceivedJobCount(queue);
    ChildResult lp = RunProgram({"/usr/bin/lp", "-d", queue, "-o", "raw", file});
    ASSERT_EQ(lp.status, 0) << queue << ": " << lp.err;
    ASSERT_TRUE(server.WaitForJobCount(queue, before + 1, kJobTimeout)) << queue;
    EXPECT_EQ(server.ReceivedJobs(queue).back(), bytes) << queue;
  }
}

// The driverless printer refuses a raw job's document, so nothing arrives;
// CUPS still reports the job completed: its state does not tell. The
// printer itself keeps waiting for the job's data until it is released.
TEST(DriverlessServer, RawJobToTheDriverlessQueueDeliversNothing) {
  TestPrintServer server = TestPrintServer::FromEnvironment();
  ScratchDir scratch;
  const std::string file = scratch.Write("job.pcl",
                                         "\x1b"
                                         "E raw\f");
  const std::size_t before = server.ReceivedJobCount(testing::kEverywhere);
  ChildResult lp = RunProgram({"/usr/bin/lp", "-d", testing::kEverywhere, "-o", "raw", file});
  ASSERT_EQ(lp.status, 0) << lp.err;
  // Until no job is pending: the count asked for is there already.
  ASSERT_TRUE(server.WaitForJobCount(testing::kEverywhere, before, kJobTimeout));
  server.ReleaseDriverlessPrinter();
  EXPECT_EQ(server.ReceivedJobCount(testing::kEverywhere), before);
  ASSERT_FALSE(server.FinishedJobs().empty());
  EXPECT_EQ(server.FinishedJobs().back().queue, testing::kEverywhere);
  EXPECT_EQ(server.FinishedJobs().back().state, "completed");
}

long ProcessId(const TestPrintServer& server, const std::string& name) {
  std::ifstream in(fs::path(server.Dir()) / "run" / (name + ".pid"));
  long pid = 0;
  in >> pid;
  return pid;
}

std::string NetworkNamespaceOf(const std::string& process) {
  std::error_code error;
  return fs::read_symlink("/proc/" + process + "/ns/net", error).string();
}

// The names of the network interfaces that a process sees (/proc/PID/net/dev:
// two heading lines, then NAME: and the counters).
std::vector<std::string> InterfacesOf(long pid) {
  std::istringstream dev(ReadWholeFile("/proc/" + std::to_string(pid) + "/net/dev"));
  std::vector<std::string> names;
  std::string line;
  std::getline(dev, line);
  std::getline(dev, line);
  while (std::getline(dev, line)) {
    std::istringstream fields(line.substr(0, line.find(':')));
    std::string name;
    fields >> name;
    names.push_back(name);
  }
  return names;
}

// avahi-daemon, the bus, the driverless printer and cupsd share a network
// namespace that is not the tests' own, and whose only interface is
// loopback: nothing they announce reaches the machine's networks.
TEST(DriverlessServer, DnsSdStaysInTheServersNamespace) {
  TestPrintServer server = TestPrintServer::FromEnvironment();
  const long avahi = ProcessId(server, "avahi-daemon");
  ASSERT_GT(avahi, 0);
  const std::string serverNamespace = NetworkNamespaceOf(std::to_string(avahi));
  ASSERT_FALSE(serverNamespace.empty());
  EXPECT_NE(serverNamespace, NetworkNamespaceOf("self"));
  for (const char* process : {"dbus-daemon", "ippeveprinter", "cupsd"})
    EXPECT_EQ(NetworkNamespaceOf(std::to_string(ProcessId(server, process))), serverNamespace)
        << process;
  EXPECT_EQ(InterfacesOf(avahi), std::vector<std::string>{"lo"});
}

}  // namespace
}  // namespace vorn
