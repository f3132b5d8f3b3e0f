// The test images made by tests/support/make_test_wims.sh, once per test program, in a
// temporary folder removed when the program ends.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "tests/support/temp_folder.h"

namespace starsail::testing {

inline const std::filesystem::path& testWimFolder() {
  static TempFolder folder("starsail-wims");
  static const bool made = [] {
    const std::string command = std::string("'") + STARSAIL_SOURCE_DIR + "/tests/support/make_test_wims.sh' '" +
                                folder.path().string() + "'";
    if (std::system(command.c_str()) != 0)
      throw std::runtime_error("cannot make the test images (is wimtools installed? ./x deps)");
    return true;
  }();
  (void)made;
  return folder.path();
}

inline std::string testWimBytes(const std::string& name) {
  std::ifstream in(testWimFolder() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace starsail::testing
