// Code page 936 through glibc's iconv ("CP936").
#include <errno.h>
#include <iconv.h>

#include <memory>
#include <type_traits>

#include "platform/codepage.h"

namespace starsail::codepage_backend {
namespace {

struct IconvCloser {
  void operator()(iconv_t cd) const { iconv_close(cd); }
};
using Iconv = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

std::optional<std::string> convert(const char* to, const char* from, std::string_view text) {
  // A descriptor per call: iconv_t carries shift state and must not be shared between threads.
  const iconv_t opened = iconv_open(to, from);
  if (opened == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  const Iconv cd(opened);
  std::string out(text.size() * 2 + 8, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  std::size_t written = 0;
  while (inLeft > 0) {
    char* dst = out.data() + written;
    std::size_t dstLeft = out.size() - written;
    const std::size_t result = iconv(cd.get(), &in, &inLeft, &dst, &dstLeft);
    written = out.size() - dstLeft;
    if (result != static_cast<std::size_t>(-1)) break;
    if (errno != E2BIG) return std::nullopt;  // EILSEQ or EINVAL: not ours to guess
    out.resize(out.size() * 2);
  }
  out.resize(written);
  return out;
}

}  // namespace

std::optional<std::string> decode936(std::string_view gbk) { return convert("UTF-8", "CP936", gbk); }
std::optional<std::string> encode936(std::string_view utf8) { return convert("CP936", "UTF-8", utf8); }

}  // namespace starsail::codepage_backend
