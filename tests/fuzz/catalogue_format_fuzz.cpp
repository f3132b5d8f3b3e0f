// libFuzzer target: any decoded catalogue text splits without crashing, and the pieces put
// back together with their separators give the text again (less one separator at the end).
// fuzz-sources: catalogue/catalogue_format.cpp
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "catalogue/catalogue_format.h"

namespace {

std::string joined(const std::vector<std::string>& pieces, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < pieces.size(); ++i) out += (i ? std::string(separator) : std::string()) + pieces[i];
  return out;
}

void checkRejoins(std::string_view text, const std::vector<std::string>& pieces, std::string_view separator) {
  const std::string back = joined(pieces, separator);
  const bool sameText = back == text || back + std::string(separator) == text;
  if (!sameText) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto records = starsail::catalogueRecords(text);
  checkRejoins(text, records, "||");
  for (const std::string& record : records) {
    const auto entry = starsail::catalogueEntry(record);
    if (!entry) continue;
    checkRejoins(record, {entry->fields.begin(), entry->fields.end()}, "|");
  }
  return 0;
}
