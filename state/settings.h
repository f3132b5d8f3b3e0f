// Server addresses and web links: built in, overridable by StarSail.ini beside the program
// (section [settings], one key per setting), which is how the demo and the tests point the
// program at a local server.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

struct Settings {
  std::string catalogueBaseUrl;
  std::string resolverBaseUrl;
  std::string officialSiteUrl;
  std::string usageGuideUrl;
  std::string feedbackPageUrl;
  std::string supportChatUrl;
  std::string connectivityHost;  // defaults to the catalogue server's host
  // The publisher's PE image (a .wim with a .sha256 beside it), booted by the modern reinstall
  // where the machine has no recovery image of its own; empty: none.
  std::string peImageUrl;
};

// The settings of this run, read once.
const Settings& settings();

// The built-in settings with the [settings] section of an ini text applied.
Settings settingsFromIni(std::string_view iniText);

// The host part of an http or https URL ("http://a.b:8080/x" -> "a.b").
std::string hostOfUrl(std::string_view url);

}  // namespace starsail
