/*
 * Supplies minizip with file callbacks that read from a string_view. open() passes the view's
 * address in the function table, and openStream copies the view into a heap Stream with its own
 * position. Reading and seeking move that position, and closeStream deletes the Stream, which
 * refers to the archive bytes without owning them.
 */
#include "platform/shared/zip_memory_stream.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace starsail::zip_memory {

namespace {

struct Stream {
  std::string_view bytes;
  ZPOS64_T at = 0;
};

voidpf ZCALLBACK openStream(voidpf opaque, const void*, int mode) {
  // A null stream makes minizip's open fail, so the archive is read-only.
  if (mode & ZLIB_FILEFUNC_MODE_WRITE) return nullptr;
  return new Stream{*static_cast<std::string_view*>(opaque)};
}

uLong ZCALLBACK readStream(voidpf, voidpf stream, void* buf, uLong size) {
  auto* s = static_cast<Stream*>(stream);
  // A read past the end is cut short: with 10 bytes and the position at 8, a request for 4 returns
  // 2, and the next returns 0.
  const ZPOS64_T left = s->at < s->bytes.size() ? s->bytes.size() - s->at : 0;
  const uLong n = uLong(size < left ? size : left);
  std::memcpy(buf, s->bytes.data() + s->at, n);
  s->at += n;
  return n;
}

uLong ZCALLBACK writeStream(voidpf, voidpf, const void*, uLong) { return 0; }

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf stream) { return static_cast<Stream*>(stream)->at; }

long ZCALLBACK seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  auto* s = static_cast<Stream*>(stream);
  ZPOS64_T base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->at; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->bytes.size(); break;
    default: return -1;
  }
  // The position may equal the size, since minizip seeks to the end and asks for the position to
  // learn the archive's length.
  if (base + offset > s->bytes.size()) return -1;
  s->at = base + offset;
  return 0;
}

int ZCALLBACK closeStream(voidpf, voidpf stream) {
  delete static_cast<Stream*>(stream);
  return 0;
}

int ZCALLBACK errorStream(voidpf, voidpf) { return 0; }

}  // namespace

unzFile open(std::string_view archiveBytes) {
  // minizip copies the function table and keeps the opaque pointer only for the open call.
  zlib_filefunc64_def functions{openStream, readStream, writeStream, tellStream,
                                seekStream, closeStream, errorStream, &archiveBytes};
  static const char name[] = "archive";
  return unzOpen2_64(name, &functions);
}

}  // namespace starsail::zip_memory
