// libFuzzer target: any bytes taken as a WIM file give a description or a refusal with a
// message, never a crash, a hang or an unbounded allocation; a description read is consistent
// with its header.
// fuzz-sources: wim/wim_description.cpp wim/wim_header.cpp wim/wim_images.cpp wim/wim_reader.cpp wim/wim_refusal.cpp wim/utf16_text.cpp wim/xml_tree.cpp
// fuzz-seed-command: tests/support/make_test_wims.sh
// fuzz-max-len: 16384
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "wim/wim_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const starsail::wim::WimReading r = starsail::wim::readWimDescription(starsail::wim::memorySource(bytes));
  if (!r.ok()) {
    if (r.refusal.message.empty()) __builtin_trap();
    return 0;
  }
  const auto& d = *r.description;
  if (d.images.size() != d.header.imageCount || d.images.empty()) __builtin_trap();
  for (std::size_t i = 0; i < d.images.size(); ++i)
    if (d.images[i].index != int(i + 1)) __builtin_trap();
  return 0;
}
