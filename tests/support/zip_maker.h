// Writes small ZIP archives for tests, with minizip's zip routines.
#pragma once
#include <minizip/zip.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace starsail::test {

struct ZipEntry {
  std::string name;  // as stored; a name ending in "/" is a folder
  std::string bytes;
};

// Writes the entries stored without compression, so a test can find and damage their bytes.
inline bool writeZip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
  zipFile zip = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
  if (!zip) return false;
  bool ok = true;
  for (const ZipEntry& e : entries) {
    zip_fileinfo info{};
    ok = ok && zipOpenNewFileInZip64(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0) == ZIP_OK;
    ok = ok && (e.bytes.empty() || zipWriteInFileInZip(zip, e.bytes.data(), unsigned(e.bytes.size())) == ZIP_OK);
    ok = ok && zipCloseFileInZip(zip) == ZIP_OK;
  }
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

}  // namespace starsail::test
