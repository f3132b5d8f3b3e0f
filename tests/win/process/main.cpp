/*
 * Runs a child mode when the first argument is --child, otherwise the tests.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "tests/win/process/child_modes.h"

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--child") == 0) return starsail::test::runChild();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
