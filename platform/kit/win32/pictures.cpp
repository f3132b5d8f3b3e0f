#include "platform/kit/win32/pictures.h"

#include <ole2.h>
#include <shlwapi.h>
#include <gdiplus.h>

#include <algorithm>
#include <map>
#include <memory>

#include "platform/win32/handle.h"

namespace starsail::kit::win32r {

namespace {

// Decoded pictures by their bytes, so a repaint does not decode again.
std::map<std::string, std::unique_ptr<Gdiplus::Bitmap>>& cache() {
  static std::map<std::string, std::unique_ptr<Gdiplus::Bitmap>> decoded;
  return decoded;
}

Gdiplus::Bitmap* decode(const std::string& bytes) {
  auto& all = cache();
  auto it = all.find(bytes);
  if (it != all.end()) return it->second.get();
  if (all.size() > 64) all.clear();  // pictures come and go with catalogue pages
  win32::ComPtr<IStream> stream(SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), UINT(bytes.size())));
  if (!stream) return nullptr;
  std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream.get()));
  if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return all.emplace(bytes, std::move(bitmap)).first->second.get();
}

}  // namespace

void startPictures() {
  static ULONG_PTR token = 0;
  if (token) return;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
}

bool drawPicture(HDC dc, const std::string& bytes, const RECT& area) {
  if (bytes.empty()) return false;
  Gdiplus::Bitmap* bitmap = decode(bytes);
  if (!bitmap) return false;
  const double w = area.right - area.left, h = area.bottom - area.top;
  const double iw = bitmap->GetWidth(), ih = bitmap->GetHeight();
  if (iw <= 0 || ih <= 0) return false;
  const double scale = std::min(w / iw, h / ih);
  const Gdiplus::REAL dw = Gdiplus::REAL(iw * scale), dh = Gdiplus::REAL(ih * scale);
  Gdiplus::Graphics graphics(dc);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  graphics.DrawImage(bitmap, Gdiplus::REAL(area.left + (w - dw) / 2), Gdiplus::REAL(area.top + (h - dh) / 2), dw, dh);
  return true;
}

}  // namespace starsail::kit::win32r
