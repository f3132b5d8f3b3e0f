// The catalogue list format: records separated by "||", exactly eight fields separated by "|".
// The server writes code page 936; the text is decoded before it is split, so a "|" trail
// byte of a Chinese character is never taken for a separator.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace starsail {

// One record: 1 picture URL, 2 to 5 texts, 6 small picture URL, 7 button caption, 8 the key
// (a catalogue key for systems, the link to open for software and tools).
struct CatalogueEntry {
  std::array<std::string, 8> fields;
  const std::string& field(int number) const { return fields[std::size_t(number - 1)]; }
};

// The pieces of a text between separators; a separator at the very end gives no empty last
// piece, and an empty text gives none.
std::vector<std::string> splitAtSeparator(std::string_view text, std::string_view separator);

// The records of a decoded catalogue text.
std::vector<std::string> catalogueRecords(std::string_view text);

// The entry of one record; nothing unless it has exactly eight fields. Whatever follows the
// last "|", a line break included, is field 8.
std::optional<CatalogueEntry> catalogueEntry(std::string_view record);

}  // namespace starsail
