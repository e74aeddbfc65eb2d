// Runs GoogleTest inside a QApplication on the offscreen platform, so the
// widget tests need no display, and on Letter paper whatever the machine's,
// as every test program (tests/support/test_main.cpp).
#include <gtest/gtest.h>

#include <stdlib.h>

#include <QApplication>

int main(int argc, char** argv) {
  ::setenv("PAPERSIZE", "letter", 1);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
