// The tests' main: GoogleTest's, on Letter paper whatever the machine's. A
// listing's columns follow its paper, and the tests' expected listings are
// Letter's unless a test names another paper; the programs the tests start
// inherit it.
#include <gtest/gtest.h>
#include <stdlib.h>

int main(int argc, char** argv) {
  ::setenv("PAPERSIZE", "letter", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
