/*
 * Picks the text face and hands out colours, fonts and brushes from function-local statics that
 * are filled on first request and never emptied. Fonts depend on the face: makeFont asks
 * uiFaceName for it, which settles the choice once. Callers borrow the handles and must not delete
 * them. The maps have no lock, so requests belong on one thread.
 */
#include "platform/kit/win32/skin.h"

#include <map>

#include "platform/kit/dpi_scale.h"
#include "platform/win32/handle.h"

namespace starsail::kit::win32r {

namespace {

// A face that has Chinese glyphs: enumerated with the GB2312 character set.
int CALLBACK faceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Zero stops the enumeration, as one match is enough.
  return 0;
}

bool hasChineseFace(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = GB2312_CHARSET;
  lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  win32::WindowDc screen(nullptr);
  EnumFontFamiliesExW(screen.get(), &wanted, faceFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

// The set holds plain copies of the handles that the wrappers beside it own, so it is valid only
// as long as they are.
struct OwnedFonts {
  win32::Font body, bold, title, headline, small, compact;
  FontSet set;
};

// The negative height asks for the character height without internal leading; a positive one would
// mean the whole cell and give smaller text.
win32::Font makeFont(int layoutPixels, int weight, int dpi) {
  return win32::Font(CreateFontW(-scaledLength(layoutPixels, dpi), 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                 OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                 uiFaceName()));
}

}  // namespace

const Palette& palette() {
  static const Palette colours;
  return colours;
}

const wchar_t* uiFaceName() {
  static const wchar_t* face = [] {
    for (const wchar_t* candidate : {L"Microsoft YaHei UI", L"Microsoft YaHei", L"SimSun", L"NSimSun", L"SimHei"})
      if (hasChineseFace(candidate)) return candidate;
    return L"SimSun";  // the system's font linking supplies the glyphs
  }();
  return face;
}

const FontSet& fonts(int dpi) {
  static std::map<int, OwnedFonts> byDpi;
  auto it = byDpi.find(dpi);
  if (it != byDpi.end()) return it->second.set;
  // Map nodes do not move, so references returned earlier stay valid when another density is
  // added.
  OwnedFonts& f = byDpi[dpi];
  f.body = makeFont(12, FW_NORMAL, dpi);
  f.bold = makeFont(13, FW_BOLD, dpi);
  f.title = makeFont(15, FW_BOLD, dpi);
  f.headline = makeFont(26, FW_BOLD, dpi);
  f.small = makeFont(12, FW_NORMAL, dpi);
  f.compact = makeFont(11, FW_NORMAL, dpi);
  f.set = {f.body.get(), f.bold.get(), f.title.get(), f.headline.get(), f.small.get(), f.compact.get()};
  return f.set;
}

HBRUSH brushOf(COLORREF colour) {
  static std::map<COLORREF, win32::Brush> brushes;
  auto it = brushes.find(colour);
  if (it == brushes.end()) it = brushes.emplace(colour, win32::Brush(CreateSolidBrush(colour))).first;
  return it->second.get();
}

// Called for the side effect: the face search happens at start-up instead of during the first
// drawing.
void createSkin() {
  uiFaceName();
  palette();
}

}  // namespace starsail::kit::win32r
