/*
 * Chooses the route from the last four characters of the name; a shorter name counts as ghost,
 * which also keeps the subtraction from wrapping.
 */
#include "download/image_kind.h"

#include "util/ascii_text.h"

namespace starsail {

ImageKind imageKindOf(std::string_view fileName) {
  if (fileName.size() < 4) return ImageKind::ghost;
  const std::string ending = lowerAscii(fileName.substr(fileName.size() - 4));
  return ending == ".wim" || ending == ".esd" ? ImageKind::modern : ImageKind::ghost;
}

}  // namespace starsail
