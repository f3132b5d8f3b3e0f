#include "modern/edition_choice.h"

#include <cstdio>

#include "util/ascii_text.h"

namespace starsail {

int preselectedEdition(const wim::WimDescription& description, std::string_view runningEditionId) {
  if (!runningEditionId.empty())
    for (const wim::WimImage& image : description.images)
      if (lowerAscii(image.editionId) == lowerAscii(runningEditionId)) return image.index;
  return description.images.empty() ? 0 : description.images.front().index;
}

std::string appliedSizeText(const wim::WimImage& image) {
  if (!image.totalBytes) return "未知";
  const double bytes = double(*image.totalBytes);
  char text[32];
  if (bytes >= 1024.0 * 1024 * 1024) std::snprintf(text, sizeof text, "%.2f GB", bytes / (1024.0 * 1024 * 1024));
  else std::snprintf(text, sizeof text, "%.2f MB", bytes / (1024.0 * 1024));
  return text;
}

std::string editionLabel(const wim::WimImage& image) {
  if (!image.name.empty()) return image.name;
  if (!image.displayName.empty()) return image.displayName;
  return "映像 " + std::to_string(image.index);
}

}  // namespace starsail
