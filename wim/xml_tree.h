// A small XML reader for the WIM description: elements, attributes, text, the five named
// entities and character references; comments, processing instructions and CDATA are taken
// in. No document type, no external anything. Bounded in depth, so no input can exhaust the
// stack.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace starsail::wim {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;
  std::string text;  // the character data directly inside, pieces joined
  std::vector<XmlElement> children;

  // The first child of that name (ASCII letter case ignored); nothing when there is none.
  const XmlElement* child(std::string_view childName) const;
  // The element at a path of child names separated by "/" ("WINDOWS/VERSION/BUILD").
  const XmlElement* find(std::string_view path) const;
  // The text of the element at the path, blanks trimmed; empty when there is none.
  std::string textAt(std::string_view path) const;
  std::optional<std::string> attribute(std::string_view attributeName) const;
};

inline constexpr int maxXmlDepth = 64;

// The root element of a UTF-8 document; nothing when it is not well-formed. `error` says where.
std::optional<XmlElement> parseXml(std::string_view utf8, std::string& error);

bool sameNameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace starsail::wim
