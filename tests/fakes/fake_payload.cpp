/*
 * Answers payload requests from an in-memory map that is filled from the build's payload folder on
 * first use. Tests replace or remove entries, and a reset reads the folder again. One mutex covers
 * lookups and changes, and names are lower-cased on both sides, so case does not matter.
 */
#include "tests/fakes/fake_payload.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "platform/payload.h"

namespace starsail {

namespace {

std::mutex payloadLock;

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return out;
}

// Every file below the native build's payload folder, by lower-case file name.
std::map<std::string, std::string> builtPayloads() {
  std::map<std::string, std::string> found;
  std::error_code ec;
  // A missing folder sets ec and leaves the map empty instead of throwing.
  for (auto& entry : std::filesystem::recursive_directory_iterator(STARSAIL_BINARY_DIR "/payload", ec)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Of two files with the same name, the first one found stays.
    found.emplace(lower(entry.path().filename().string()), bytes.str());
  }
  return found;
}

std::map<std::string, std::string>& payloads() {
  static std::map<std::string, std::string> all = builtPayloads();
  return all;
}

}  // namespace

// The view points into the map's string, so it lasts only until that name is set or removed or the
// payloads are reset; an unknown name gives an empty view.
std::string_view payload(std::string_view name) {
  std::lock_guard guard(payloadLock);
  auto it = payloads().find(lower(name));
  return it == payloads().end() ? std::string_view() : std::string_view(it->second);
}

namespace fake {

void setPayload(std::string_view name, std::string bytes) {
  std::lock_guard guard(payloadLock);
  payloads()[lower(name)] = std::move(bytes);
}

void removePayload(std::string_view name) {
  std::lock_guard guard(payloadLock);
  payloads().erase(lower(name));
}

void resetPayloads() {
  std::lock_guard guard(payloadLock);
  payloads() = builtPayloads();
}

}  // namespace fake
}  // namespace starsail
