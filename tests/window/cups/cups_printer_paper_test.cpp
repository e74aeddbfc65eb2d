// The preview's paper for the test print server's queues: a raw queue
// takes the system's paper, whatever the server makes up for it; a queue
// with a driver takes its default media.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cups/cups_printer_paper.h"

namespace vorn {
namespace {

TEST(CupsPrinterPaper, RawQueuesTakeTheSystemsPaperOthersTheirDefaultMedia) {
  ASSERT_EQ(setenv("PAPERSIZE", "a5", 1), 0);
  const CupsPrinterPaper paper;
  struct Case {
    const char* queue;
    const char* paper;
  };
  const Case cases[] = {
      {"Alpha_Raw", "a5"},
      {"Plotter_Raw", "a5"},
      {"Office_Laser", "na_letter_8.5x11in"},
      {"No_Such_Queue", "a5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.queue);
    const Paper found = paper.Of(c.queue);
    const Paper expected = *PaperByName(c.paper);
    EXPECT_EQ(found.name, expected.name);
    EXPECT_NEAR(found.widthPoints, expected.widthPoints, 0.5);
    EXPECT_NEAR(found.heightPoints, expected.heightPoints, 0.5);
    EXPECT_EQ(found.metric, expected.metric);
  }
  ASSERT_EQ(unsetenv("PAPERSIZE"), 0);
}

}  // namespace
}  // namespace vorn
