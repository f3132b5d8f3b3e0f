/*
 * Cuts a decoded text at "||" into records and one record at "|" into its eight fields, with one
 * splitter serving both steps.
 */
#include "catalogue/catalogue_format.h"

namespace starsail {

std::vector<std::string> splitAtSeparator(std::string_view text, std::string_view separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      break;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + separator.size();
  }
  return pieces;
}

std::vector<std::string> catalogueRecords(std::string_view text) { return splitAtSeparator(text, "||"); }

std::optional<CatalogueEntry> catalogueEntry(std::string_view record) {
  const std::vector<std::string> fields = splitAtSeparator(record, "|");
  // An empty eighth field counts as missing: a record that ends right after its seventh "|" splits
  // into seven pieces and gives nothing.
  if (fields.size() != 8) return std::nullopt;
  CatalogueEntry entry;
  for (std::size_t i = 0; i < 8; ++i) entry.fields[i] = fields[i];
  return entry;
}

}  // namespace starsail
