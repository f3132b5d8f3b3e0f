// The catalogue server of the fake machine's network: files answered below catalogueBaseUrl.
#pragma once
#include <string>
#include <string_view>

#include "state/settings.h"
#include "tests/fakes/fake_machine.h"

namespace starsail::test {

inline std::string serverUrl(std::string_view path) { return settings().catalogueBaseUrl + std::string(path); }

// Answers a URL with fixed bytes.
inline void answer(const std::string& url, std::string bytes) {
  std::lock_guard guard(fake::machine().lock);
  fake::machine().httpAnswers[url] = [bytes](const std::string&) { return bytes; };
}

// Answers a file below the catalogue server.
inline void serve(std::string_view path, std::string bytes) { answer(serverUrl(path), std::move(bytes)); }

// How many times a URL was asked for.
inline int requestsOf(const std::string& url) {
  std::lock_guard guard(fake::machine().lock);
  int n = 0;
  for (const std::string& r : fake::machine().httpRequests) n += r == url;
  return n;
}

}  // namespace starsail::test
