// minizip reading an archive held in memory, so the same unpacking code serves every build
// whatever the platform's file routines are.
#pragma once
#include <minizip/unzip.h>

#include <string_view>

namespace starsail::zip_memory {

// Opens the archive bytes with minizip; null when they are no ZIP archive. The bytes must
// outlive the handle.
unzFile open(std::string_view archiveBytes);

}  // namespace starsail::zip_memory
