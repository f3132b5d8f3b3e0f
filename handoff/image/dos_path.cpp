#include "handoff/image/dos_path.h"

#include "util/codepage.h"

namespace starsail {
namespace {

// The length of the UTF-8 sequence that starts with this byte (1 for a stray byte).
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

bool dosCanRead(std::string_view text) { return fromCodePage936(toCodePage936(text)) == text; }

std::string dosReadableName(std::string_view fileName) {
  std::string name;
  while (!fileName.empty()) {
    const std::string_view character = fileName.substr(0, sequenceLength(static_cast<unsigned char>(fileName[0])));
    name += dosCanRead(character) ? std::string(character) : std::string("_");
    fileName.remove_prefix(character.size());
  }
  return name;
}

}  // namespace starsail
