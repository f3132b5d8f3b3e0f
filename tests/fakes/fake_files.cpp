#include <fstream>
#include <sstream>

#include "platform/files.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

std::string programFolder() { return "C:\\StarSail"; }

std::optional<std::string> readWholeFile(std::string_view path) {
  std::ifstream in(fake::hostPath(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

}  // namespace starsail
