/*
 * Parses a UTF-8 document by recursive descent into a tree of XmlElement values and answers
 * lookups on that tree. parseXml runs a Parser once; its methods move one shared position through
 * the text, and a failure is recorded where it occurs and passed straight up. On the finished
 * tree, find walks down child by child and textAt builds on it. Lookups ignore ASCII letter case,
 * but a closing tag must repeat its opening tag exactly.
 */
#include "wim/xml_tree.h"

#include <cstdint>

#include "util/codepage_utf8.h"

namespace starsail::wim {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Bytes from 0x80 up are accepted, so multi-byte UTF-8 characters in names pass without being
// decoded.
bool isNameChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':';
}

// Holds a view of the text and a reference to the caller's error string, so both must outlive it.
class Parser {
 public:
  Parser(std::string_view text, std::string& error) : s_(text), error_(error) {}

  std::optional<XmlElement> document() {
    if (!skipMisc()) return std::nullopt;
    if (!at("<")) return fail("no root element");
    XmlElement root;
    if (!element(root, 1)) return std::nullopt;
    if (!skipMisc()) return std::nullopt;
    if (pos_ != s_.size()) return fail("content after the root element");
    return root;
  }

 private:
  std::nullopt_t fail(const std::string& what) {
    // The first message wins, so a later call cannot replace the original cause. The byte is where
    // pos_ stands at that moment.
    if (error_.empty()) error_ = what + " at byte " + std::to_string(pos_);
    return std::nullopt;
  }
  bool failed(const std::string& what) {
    fail(what);
    return false;
  }
  // pos_ must never pass the end of the text, or substr would throw. At the very end it gives an
  // empty view, which matches none of the tokens.
  bool at(std::string_view token) const { return s_.substr(pos_, token.size()) == token; }
  void skipBlanks() {
    while (pos_ < s_.size() && isBlank(s_[pos_])) ++pos_;
  }
  // Moves past the next `end`; false when the text ends first.
  bool skipPast(std::string_view end) {
    const std::size_t found = s_.find(end, pos_);
    if (found == std::string_view::npos) return false;
    pos_ = found + end.size();
    return true;
  }

  // Blanks, comments and processing instructions around the root element.
  bool skipMisc() {
    for (;;) {
      skipBlanks();
      if (at("<?")) {
        if (!skipPast("?>")) return failed("unterminated processing instruction");
      } else if (at("<!--")) {
        if (!skipPast("-->")) return failed("unterminated comment");
      } else if (at("<!")) {
        // Comments were matched above, so this is a declaration such as DOCTYPE. Refusing it means
        // a document cannot define entities of its own.
        return failed("document type declarations are not read");
      } else {
        return true;
      }
    }
  }

  bool name(std::string& out) {
    const std::size_t start = pos_;
    while (pos_ < s_.size() && isNameChar(s_[pos_])) ++pos_;
    if (pos_ == start) return failed("a name expected");
    out.assign(s_.substr(start, pos_ - start));
    return true;
  }

  // Text up to the next '<' (or the closing quote of an attribute), with references expanded.
  bool characterData(std::string& out, char stop) {
    // Running out of text is not a failure here; both callers test for the end themselves.
    while (pos_ < s_.size() && s_[pos_] != stop) {
      const char c = s_[pos_];
      // Reached only for attribute values, since for element text '<' is the stop character.
      if (c == '<') return failed("'<' inside a value");
      if (c != '&') {
        out += c;
        ++pos_;
        continue;
      }
      const std::size_t semi = s_.find(';', pos_);
      // At most 11 characters may stand between '&' and ';', so a stray '&' is not paired with a
      // distant semicolon.
      if (semi == std::string_view::npos || semi - pos_ > 12) return failed("an unterminated reference");
      const std::string_view ref = s_.substr(pos_ + 1, semi - pos_ - 1);
      if (ref == "lt") out += '<';
      else if (ref == "gt") out += '>';
      else if (ref == "amp") out += '&';
      else if (ref == "quot") out += '"';
      else if (ref == "apos") out += '\'';
      else if (ref.size() > 1 && ref[0] == '#') {
        std::uint32_t value = 0;
        const bool hex = ref[1] == 'x';
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        if (digits.empty()) return failed("an empty character reference");
        for (const char d : digits) {
          int v = -1;
          if (d >= '0' && d <= '9') v = d - '0';
          else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
          else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
          if (v < 0) return failed("a bad character reference");
          value = value * (hex ? 16 : 10) + std::uint32_t(v);
          // Tested after each digit, so the next step starts from at most 0x10FFFF, and 0x10FFFF *
          // 16 + 15 still fits in 32 bits.
          if (value > 0x10FFFF) return failed("a character reference beyond Unicode");
        }
        if (value == 0 || (value >= 0xD800 && value <= 0xDFFF)) return failed("a character reference to no character");
        appendUtf8(out, char32_t(value));
      } else {
        return failed("an unknown entity");
      }
      pos_ = semi + 1;
    }
    return true;
  }

  bool attributes(XmlElement& e) {
    for (;;) {
      const std::size_t before = pos_;
      skipBlanks();
      if (pos_ >= s_.size()) return failed("an unterminated tag");
      if (s_[pos_] == '>' || at("/>")) return true;
      // No blank was skipped and the tag has not ended, so two attributes touch, as in a="1"b="2".
      if (pos_ == before) return failed("a blank expected between attributes");
      std::string key;
      if (!name(key)) return false;
      skipBlanks();
      if (!at("=")) return failed("'=' expected");
      ++pos_;
      skipBlanks();
      if (pos_ >= s_.size() || (s_[pos_] != '"' && s_[pos_] != '\'')) return failed("a quoted value expected");
      const char quote = s_[pos_++];
      std::string value;
      if (!characterData(value, quote)) return false;
      if (pos_ >= s_.size()) return failed("an unterminated value");
      ++pos_;
      e.attributes.emplace_back(std::move(key), std::move(value));
    }
  }

  // Expects pos_ on the '<' and leaves it just after the element. The root has depth 1, so 64
  // levels pass and the 65th is refused before the recursion goes further.
  bool element(XmlElement& e, int depth) {
    if (depth > maxXmlDepth) return failed("elements nested too deep");
    ++pos_;  // '<'
    if (!name(e.name) || !attributes(e)) return false;
    if (at("/>")) {
      pos_ += 2;
      return true;
    }
    // attributes stops only at '>' or "/>", and the second was handled above.
    ++pos_;  // '>'
    for (;;) {
      if (pos_ >= s_.size()) return failed("element <" + e.name + "> not closed");
      if (at("</")) {
        pos_ += 2;
        std::string closing;
        if (!name(closing)) return false;
        if (closing != e.name) return failed("</" + closing + "> closes <" + e.name + ">");
        skipBlanks();
        if (!at(">")) return failed("'>' expected");
        ++pos_;
        return true;
      }
      if (at("<!--")) {
        if (!skipPast("-->")) return failed("unterminated comment");
      } else if (at("<![CDATA[")) {
        const std::size_t start = pos_ + 9;
        if (!skipPast("]]>")) return failed("unterminated CDATA section");
        // pos_ is already past "]]>", so the content ends three bytes earlier. It is added as it
        // stands, with no references expanded.
        e.text.append(s_.substr(start, pos_ - 3 - start));
      } else if (at("<?")) {
        if (!skipPast("?>")) return failed("unterminated processing instruction");
      } else if (at("<")) {
        // The longer tokens that begin with '<' were tried first, so this opens a child. It is
        // parsed in place; the reference stays valid because the recursive call appends to the
        // child's own list, not to this one.
        e.children.emplace_back();
        if (!element(e.children.back(), depth + 1)) return false;
      } else if (!characterData(e.text, '<')) {
        return false;
      }
    }
  }

  std::string_view s_;
  std::size_t pos_ = 0;
  std::string& error_;
};

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// Only a to z are folded; bytes of other letters must be identical.
bool sameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = char(x - 32);
    if (y >= 'a' && y <= 'z') y = char(y - 32);
    if (x != y) return false;
  }
  return true;
}

const XmlElement* XmlElement::child(std::string_view childName) const {
  for (const XmlElement& c : children)
    if (sameNameIgnoringCase(c.name, childName)) return &c;
  return nullptr;
}

// An empty path gives the element itself. Each step takes the first child of that name and never
// goes back: if the first WINDOWS has no VERSION, a second WINDOWS is not tried.
const XmlElement* XmlElement::find(std::string_view path) const {
  const XmlElement* e = this;
  while (e && !path.empty()) {
    const std::size_t slash = path.find('/');
    e = e->child(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return e;
}

// An absent element and an empty one look the same here; use find to tell them apart.
std::string XmlElement::textAt(std::string_view path) const {
  const XmlElement* e = find(path);
  return e ? std::string(trimmed(e->text)) : std::string();
}

std::optional<std::string> XmlElement::attribute(std::string_view attributeName) const {
  for (const auto& [key, value] : attributes)
    if (sameNameIgnoringCase(key, attributeName)) return value;
  return std::nullopt;
}

std::optional<XmlElement> parseXml(std::string_view utf8, std::string& error) {
  // Parser keeps a message that is already there, so leftover text would hide the new error.
  error.clear();
  return Parser(utf8, error).document();
}

}  // namespace starsail::wim
