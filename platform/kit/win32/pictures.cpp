/*
 * Decodes the bytes of a picture file into a GDI+ bitmap and serves both drawing and frame delays
 * from it. The public calls that take bytes share one cache, keyed by the bytes themselves.
 * startPictures has to come first, as GDI+ works only after GdiplusStartup.
 */
#include "platform/kit/win32/pictures.h"

#include <ole2.h>
#include <shlwapi.h>
#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/win32/handle.h"

namespace starsail::kit::win32r {

namespace {

struct Decoded {
  std::unique_ptr<Gdiplus::Bitmap> bitmap;
  std::vector<int> delays;
};

// Returns one delay per frame in milliseconds, so the length also tells callers whether a picture
// is animated. Delays that cannot be read stay 0.
std::vector<int> readDelays(Gdiplus::Bitmap& bitmap) {
  UINT frames = 1;
  if (bitmap.GetFrameDimensionsCount() > 0) {
    GUID dimension;
    bitmap.GetFrameDimensionsList(&dimension, 1);
    frames = std::max(1u, bitmap.GetFrameCount(&dimension));
  }
  std::vector<int> delays(frames, 0);
  if (frames < 2) return delays;
  // The size covers the item's header and its values together; item->value points into the same
  // buffer.
  const UINT size = bitmap.GetPropertyItemSize(PropertyTagFrameDelay);
  if (size < sizeof(Gdiplus::PropertyItem)) return delays;
  std::vector<BYTE> buffer(size);
  auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(buffer.data());
  if (bitmap.GetPropertyItem(PropertyTagFrameDelay, size, item) != Gdiplus::Ok) return delays;
  const auto* hundredths = static_cast<const LONG*>(item->value);
  const size_t given = item->length / sizeof(LONG);
  // The file counts in hundredths of a second: 10 becomes 100 ms.
  for (size_t i = 0; i < frames && i < given; ++i) delays[i] = int(hundredths[i]) * 10;
  return delays;
}

// Decoded pictures by their bytes, so a repaint does not decode again.
Decoded* decode(const std::string& bytes) {
  static std::map<std::string, Decoded> cache;
  auto it = cache.find(bytes);
  if (it != cache.end()) return &it->second;
  // Clearing ends the life of every Decoded handed out before, so a pointer from decode must not
  // be kept across another call.
  if (cache.size() > 64) cache.clear();  // pictures come and go with catalogue pages
  win32::ComPtr<IStream> stream(SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), UINT(bytes.size())));
  if (!stream) return nullptr;
  std::unique_ptr<Gdiplus::Bitmap> bitmap(Gdiplus::Bitmap::FromStream(stream.get()));
  // Failures are not cached; the same bytes are tried again next time.
  if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok || bitmap->GetWidth() == 0) return nullptr;
  Decoded decoded{std::move(bitmap), {}};
  decoded.delays = readDelays(*decoded.bitmap);
  return &cache.emplace(bytes, std::move(decoded)).first->second;
}

}  // namespace

void startPictures() {
  static ULONG_PTR token = 0;
  if (token) return;
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&token, &input, nullptr);
}

void preparePicture(const std::string& bytes) {
  if (!bytes.empty()) decode(bytes);
}

std::vector<int> frameDelays(const std::string& bytes) {
  if (bytes.empty()) return {};
  Decoded* decoded = decode(bytes);
  return decoded ? decoded->delays : std::vector<int>{};
}

bool drawPicture(HDC dc, const std::string& bytes, const RECT& area, int frame) {
  if (bytes.empty()) return false;
  Decoded* decoded = decode(bytes);
  if (!decoded) return false;
  Gdiplus::Bitmap& bitmap = *decoded->bitmap;
  if (decoded->delays.size() > 1) {
    GUID dimension;
    bitmap.GetFrameDimensionsList(&dimension, 1);
    bitmap.SelectActiveFrame(&dimension, UINT(std::clamp(frame, 0, int(decoded->delays.size()) - 1)));
  }
  const double w = area.right - area.left, h = area.bottom - area.top;
  const double iw = bitmap.GetWidth(), ih = bitmap.GetHeight();
  // Fits the whole picture into the area in proportion, but at most doubles it. A 32 by 32 picture
  // in an area of 100 by 80 has the ratios 3.125 and 2.5, so 2 wins: it is drawn 64 by 64, offset
  // by 18 and 8.
  const double scale = std::min({w / iw, h / ih, 2.0});
  const auto dw = Gdiplus::REAL(iw * scale), dh = Gdiplus::REAL(ih * scale);
  Gdiplus::Graphics graphics(dc);
  graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
  graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  graphics.SetCompositingQuality(Gdiplus::CompositingQualityHighQuality);
  // Whole pixels for the destination: a picture at its own size stays sharp.
  const auto x = Gdiplus::REAL(std::floor(area.left + (w - dw) / 2)), y = Gdiplus::REAL(std::floor(area.top + (h - dh) / 2));
  graphics.DrawImage(&bitmap, Gdiplus::RectF(x, y, dw, dh), 0, 0, Gdiplus::REAL(iw), Gdiplus::REAL(ih), Gdiplus::UnitPixel);
  return true;
}

}  // namespace starsail::kit::win32r
