/*
 * Builds the settings by starting from the built-in values and overwriting those an ini text
 * names. The file is read on the first call of settings(), and the result is kept for the rest of
 * the run.
 */
#include "state/settings.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "build_settings.h"
#include "platform/files.h"

namespace starsail {

namespace {

// Also takes off the "\r" that a Windows line ending leaves. The casts matter because isspace is
// undefined for negative char values.
std::string_view trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

Settings builtIn() {
  // Filled by position, so the order must match the fields of Settings.
  return {built_in::catalogueBaseUrl, built_in::resolverBaseUrl, built_in::officialSiteUrl,
          built_in::usageGuideUrl,    built_in::feedbackPageUrl, built_in::supportChatUrl,
          built_in::connectivityHost, built_in::peImageUrl};
}

}  // namespace

std::string hostOfUrl(std::string_view url) {
  auto scheme = url.find("://");
  if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  url = url.substr(0, url.find_first_of("/?#"));
  auto at = url.rfind('@');
  if (at != std::string_view::npos) url.remove_prefix(at + 1);
  // A bracketed IPv6 address contains colons itself, so it ends at the "]": "[::1]:80" gives
  // "::1".
  if (!url.empty() && url.front() == '[') return std::string(url.substr(1, url.find(']') - 1));
  return std::string(url.substr(0, url.find(':')));
}

Settings settingsFromIni(std::string_view iniText) {
  Settings s = builtIn();
  const std::pair<const char*, std::string Settings::*> keys[] = {
      {"catalogueBaseUrl", &Settings::catalogueBaseUrl}, {"resolverBaseUrl", &Settings::resolverBaseUrl},
      {"officialSiteUrl", &Settings::officialSiteUrl},   {"usageGuideUrl", &Settings::usageGuideUrl},
      {"feedbackPageUrl", &Settings::feedbackPageUrl},   {"supportChatUrl", &Settings::supportChatUrl},
      {"connectivityHost", &Settings::connectivityHost}, {"peImageUrl", &Settings::peImageUrl},
  };
  bool inSettings = false;
  while (!iniText.empty()) {
    auto end = iniText.find('\n');
    std::string_view line = trim(iniText.substr(0, end));
    iniText.remove_prefix(end == std::string_view::npos ? iniText.size() : end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      // Any other section header switches the flag off again, so keys below it are skipped.
      inSettings = equalsIgnoringCase(trim(line.substr(1, line.find(']') - 1)), "settings");
      continue;
    }
    // Split at the first "=", so a URL value may contain more of them. Unknown keys are ignored, a
    // repeated key keeps its last value, and an empty value replaces the built-in one.
    auto eq = line.find('=');
    if (!inSettings || eq == std::string_view::npos) continue;
    std::string_view key = trim(line.substr(0, eq));
    for (auto& [name, member] : keys)
      if (equalsIgnoringCase(key, name)) s.*member = std::string(trim(line.substr(eq + 1)));
  }
  // Done after the loop, so a catalogueBaseUrl counts wherever it stands in the file.
  if (s.connectivityHost.empty()) s.connectivityHost = hostOfUrl(s.catalogueBaseUrl);
  return s;
}

const Settings& settings() {
  static const Settings loaded =
      settingsFromIni(readWholeFile(programFolder() + "\\StarSail.ini").value_or(std::string()));
  return loaded;
}

}  // namespace starsail
