#include "util/codepage.h"

#include "platform/codepage.h"
#include "util/codepage_utf8.h"

namespace starsail {
namespace {

bool isGbkLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool isGbkTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Bytes of the GBK character at `pos`, or 0 when the byte there starts none.
std::size_t gbkCharLength(std::string_view text, std::size_t pos) {
  const auto b = static_cast<unsigned char>(text[pos]);
  if (b <= 0x80) return 1;  // ASCII, and 0x80 which code page 936 reads as the euro sign
  if (!isGbkLead(b) || pos + 1 >= text.size()) return 0;
  return isGbkTrail(static_cast<unsigned char>(text[pos + 1])) ? 2 : 0;
}

// Converts a run that holds only well-formed characters. The backend takes a whole run at
// once; only when it refuses one does the run go character by character, so one unmappable
// character costs itself and nothing around it.
template <typename NextLength, typename Convert>
void convertRun(std::string_view run, std::string& out, std::string_view substitute,
                NextLength nextLength, Convert convert) {
  if (run.empty()) return;
  if (auto whole = convert(run)) {
    out += *whole;
    return;
  }
  for (std::size_t pos = 0; pos < run.size();) {
    const std::size_t length = nextLength(run, pos);
    if (auto one = convert(run.substr(pos, length)))
      out += *one;
    else
      out += substitute;
    pos += length;
  }
}

}  // namespace

std::string fromCodePage936(std::string_view gbkBytes) {
  std::string out;
  out.reserve(gbkBytes.size() + gbkBytes.size() / 2);
  std::size_t runStart = 0;
  std::size_t pos = 0;
  const auto flush = [&] {
    convertRun(gbkBytes.substr(runStart, pos - runStart), out, replacementCharUtf8, gbkCharLength,
               codepage_backend::decode936);
  };
  while (pos < gbkBytes.size()) {
    const std::size_t length = gbkCharLength(gbkBytes, pos);
    if (length > 0) {
      pos += length;
      continue;
    }
    flush();
    out += replacementCharUtf8;
    runStart = ++pos;
  }
  flush();
  return out;
}

std::string toCodePage936(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  const auto charLength = [](std::string_view text, std::size_t pos) { return readUtf8(text, pos).length; };
  std::size_t runStart = 0;
  std::size_t pos = 0;
  const auto flush = [&] {
    convertRun(utf8.substr(runStart, pos - runStart), out, "?", charLength, codepage_backend::encode936);
  };
  while (pos < utf8.size()) {
    const Utf8Char c = readUtf8(utf8, pos);
    if (c.valid) {
      pos += c.length;
      continue;
    }
    flush();
    out += '?';
    runStart = ++pos;
  }
  flush();
  return out;
}

}  // namespace starsail
