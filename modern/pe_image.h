// The publisher's PE image: a .wim built with the Windows ADK, served with a .sha256 beside it,
// for machines whose recovery environment is gone. Fetched like a system image and checked
// against its published digest; an image without a readable digest is never booted.
#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "handoff/step_result.h"

namespace starsail {

// Fetches the file at the URL to the path; true once it is complete there. The program installs
// the engine's download here; tests install their own.
using PeImageDownload = std::function<bool(const std::string& url, const std::string& path)>;
void setPeImageDownload(PeImageDownload download);

// The digest first (a PE image without one is refused before any byte is fetched), then the
// image to `path`, then its SHA-256. A refused image is deleted.
StepResult fetchPeImage(const std::string& url, const std::string& path);

}  // namespace starsail
