/*
 * Chooses the edition to offer first and makes the texts for its row in the list.
 */
#include "modern/edition_choice.h"

#include "util/ascii_text.h"
#include "util/size_text.h"

namespace starsail {

int preselectedEdition(const wim::WimDescription& description, std::string_view runningEditionId) {
  // An empty running edition is not compared, since it would match an image that has no edition
  // ID. The result is the image's own index, not its position in the list; 0 means there are no
  // images.
  if (!runningEditionId.empty())
    for (const wim::WimImage& image : description.images)
      if (lowerAscii(image.editionId) == lowerAscii(runningEditionId)) return image.index;
  return description.images.empty() ? 0 : description.images.front().index;
}

std::string appliedSizeText(const wim::WimImage& image) {
  return image.totalBytes ? sizeText(*image.totalBytes) : "未知";
}

std::string editionLabel(const wim::WimImage& image) {
  if (!image.name.empty()) return image.name;
  if (!image.displayName.empty()) return image.displayName;
  return "映像 " + std::to_string(image.index);
}

}  // namespace starsail
