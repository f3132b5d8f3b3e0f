// Owning wrapper for WinINet handles, and the session every HTTP routine of the program opens.
#pragma once
#include <windows.h>
#include <wininet.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace starsail::win32 {

class InternetHandle {
 public:
  InternetHandle() = default;
  explicit InternetHandle(HINTERNET h) : h_(h) {}
  InternetHandle(InternetHandle&& other) noexcept : h_(std::exchange(other.h_, nullptr)) {}
  InternetHandle& operator=(InternetHandle&& other) noexcept {
    if (this != &other) {
      close();
      h_ = std::exchange(other.h_, nullptr);
    }
    return *this;
  }
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  ~InternetHandle() { close(); }

  HINTERNET get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }

 private:
  void close() {
    if (h_) InternetCloseHandle(h_);
    h_ = nullptr;
  }
  HINTERNET h_ = nullptr;
};

// An Internet session with the program's connect, send and receive time-outs; `proxy` is
// "host:port" or empty for a direct connection. Null when WinINet refuses.
InternetHandle openInternetSession(std::string_view agent, std::string_view proxy = {}, bool secure = false);

// How reading a body ended.
enum class BodyRead { complete, failed, tooLarge };

// The whole body of an open request, read in chunks of `chunk` bytes and never past `maxBytes`
// (what arrived before a failure stays in `body`).
BodyRead readBoundedBody(HINTERNET request, std::string& body, DWORD chunk, std::uint64_t maxBytes);

// The raw response header block (HTTP_QUERY_RAW_HEADERS_CRLF), however long it is.
std::string rawResponseHeaders(HINTERNET request);

}  // namespace starsail::win32
