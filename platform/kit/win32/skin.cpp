#include "platform/kit/win32/skin.h"

namespace starsail::kit::win32r {

namespace {

Skin theSkin;

int CALLBACK faceFound(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool hasFace(const wchar_t* face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
  bool found = false;
  win32::WindowDc screen(nullptr);
  EnumFontFamiliesExW(screen.get(), &wanted, faceFound, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

win32::Font makeFont(int height, int weight) {
  return win32::Font(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_DONTCARE, uiFaceName()));
}

}  // namespace

const Skin& skin() { return theSkin; }

const wchar_t* uiFaceName() {
  static const wchar_t* face = hasFace(L"Microsoft YaHei UI") ? L"Microsoft YaHei UI" : L"SimSun";
  return face;
}

void createSkin() {
  if (theSkin.font) return;
  theSkin.bannerBrush.reset(CreateSolidBrush(theSkin.banner));
  theSkin.bodyBrush.reset(CreateSolidBrush(theSkin.body));
  theSkin.statusBrush.reset(CreateSolidBrush(theSkin.statusBar));
  theSkin.font = makeFont(-12, FW_NORMAL);
  theSkin.titleFont = makeFont(-16, FW_BOLD);
}

}  // namespace starsail::kit::win32r
