// Everything the download start learns from the network before it creates a task: the
// resolver's answer, the size the image's server announces and the digest it publishes. Runs
// off the user-interface thread; every request has the HTTP time-outs.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "download/resolver_answer.h"
#include "download/image_digest.h"

namespace starsail {

inline constexpr std::string_view resolveFailedText = "获取下载链接失败，请检查网络后重试！";

struct ImageResolution {
  std::string responseHeaders;          // the resolver's raw answer
  std::string location;                 // the image's download address; empty on failure
  std::string fileName;                 // plain file name; empty on failure
  std::optional<std::uint64_t> size;    // what the image's server announces, when it does
  PublishedDigest digest;               // what its sidecar says
  HttpFailure resolverFailure = HttpFailure::none;  // why the resolver gave no answer, if so
};

// Asks the resolver at `resolverRequestUrl` without following its redirect: the image's address
// and file name, and the raw answer in `responseHeaders`.
std::optional<ResolverAnswer> askResolver(std::string_view resolverRequestUrl, std::string& responseHeaders,
                                          HttpFailure* failure = nullptr);

// Asks the resolver at `resolverRequestUrl` without following its redirect, then, when it
// answered with an address and a usable name, asks the image's server for the size (HEAD) and
// the digest sidecar. Each request ends within its time-out and its redirect limit.
ImageResolution resolveImage(std::string_view resolverRequestUrl);

}  // namespace starsail
