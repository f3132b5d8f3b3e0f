// The images of the XML description: <WIM><IMAGE INDEX="n">...</IMAGE>...</WIM>.
#include <algorithm>
#include <charconv>

#include "wim/wim_reader.h"
#include "wim/xml_tree.h"

namespace starsail::wim {

namespace {

// Accepts only text that is a number from end to end: "22000" parses, while "22000a", " 5", "+5",
// empty text and a value too large for T give nothing.
template <typename T>
std::optional<T> decimal(std::string_view text) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

// Major, minor and build must all parse, or the image has no version at all. The two SP fields
// fall back to 0, so a 0 there may also mean absent or malformed.
std::optional<WindowsVersion> versionOf(const XmlElement& image) {
  const XmlElement* v = image.find("WINDOWS/VERSION");
  if (!v) return std::nullopt;
  const auto major = decimal<unsigned>(v->textAt("MAJOR"));
  const auto minor = decimal<unsigned>(v->textAt("MINOR"));
  const auto build = decimal<unsigned>(v->textAt("BUILD"));
  if (!major || !minor || !build) return std::nullopt;
  WindowsVersion out{*major, *minor, *build};
  out.spBuild = decimal<unsigned>(v->textAt("SPBUILD")).value_or(0);
  out.spLevel = decimal<unsigned>(v->textAt("SPLEVEL")).value_or(0);
  return out;
}

// Missing elements are not errors here: textAt gives an empty string for them. The index is
// expected to be checked by the caller.
WimImage imageOf(const XmlElement& e, int index) {
  WimImage image;
  image.index = index;
  image.name = e.textAt("NAME");
  image.description = e.textAt("DESCRIPTION");
  image.displayName = e.textAt("DISPLAYNAME");
  image.editionId = e.textAt("WINDOWS/EDITIONID");
  image.installationType = e.textAt("WINDOWS/INSTALLATIONTYPE");
  // A number without a known architecture is kept in archCode while arch becomes unknown; if the
  // text does not parse, archCode stays -1.
  if (const auto code = decimal<int>(e.textAt("WINDOWS/ARCH"))) {
    image.archCode = *code;
    image.arch = architectureFromCode(*code);
  }
  image.version = versionOf(e);
  if (const XmlElement* languages = e.find("WINDOWS/LANGUAGES")) {
    // LANGUAGE can repeat, so the children are walked directly instead of through find, which
    // stops at the first match. The empty path makes textAt return the element's own text.
    for (const XmlElement& c : languages->children)
      if (sameNameIgnoringCase(c.name, "LANGUAGE")) image.languages.push_back(c.textAt(""));
    image.defaultLanguage = languages->textAt("DEFAULT");
  }
  image.totalBytes = decimal<std::uint64_t>(e.textAt("TOTALBYTES"));
  return image;
}

}  // namespace

std::optional<std::vector<WimImage>> imagesFromXml(std::string_view utf8, std::uint32_t imageCount, WimRefusal& why) {
  std::string error;
  const std::optional<XmlElement> root = parseXml(utf8, error);
  if (!root) {
    why = refusal(WimFault::descriptionSyntax, error);
    return std::nullopt;
  }
  if (!sameNameIgnoringCase(root->name, "WIM")) {
    why = refusal(WimFault::descriptionSyntax, "root element <" + root->name + ">");
    return std::nullopt;
  }
  std::vector<WimImage> images;
  for (const XmlElement& c : root->children) {
    if (!sameNameIgnoringCase(c.name, "IMAGE")) continue;
    const auto index = decimal<int>(c.attribute("INDEX").value_or(""));
    // The lower bound is tested before the cast, so only positive values become unsigned. A
    // missing INDEX reads as empty text and is refused here too.
    if (!index || *index < 1 || std::uint32_t(*index) > imageCount) {
      why = refusal(WimFault::badImageIndex, "INDEX=\"" + c.attribute("INDEX").value_or("") + "\" with " +
                                                 std::to_string(imageCount) + " images");
      return std::nullopt;
    }
    images.push_back(imageOf(c, *index));
  }
  // Tested before the counts are compared; otherwise a header count of 0 would match an empty list
  // and pass.
  if (images.empty()) {
    why = refusal(WimFault::noImages, "no <IMAGE> in the description");
    return std::nullopt;
  }
  if (images.size() != imageCount) {
    why = refusal(WimFault::imageCountMismatch, "header " + std::to_string(imageCount) + ", description " +
                                                    std::to_string(images.size()));
    return std::nullopt;
  }
  std::sort(images.begin(), images.end(), [](const WimImage& a, const WimImage& b) { return a.index < b.index; });
  // There are as many images as the header says, each with an index from 1 to that count, so a
  // place not holding its own number means a repeat: 1, 1, 3 fails at the second place. Afterwards
  // image n sits at position n - 1.
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (images[i].index != int(i + 1)) {
      why = refusal(WimFault::badImageIndex, "index " + std::to_string(images[i].index) + " twice");
      return std::nullopt;
    }
  }
  return images;
}

}  // namespace starsail::wim
