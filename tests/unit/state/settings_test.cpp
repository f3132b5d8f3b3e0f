/*
 * Parses ini text and checks the resulting settings: keys in the settings section replace built-in
 * values, and the connectivity host is taken from the catalogue URL unless it is set.
 */
#include <gtest/gtest.h>

#include "state/settings.h"
#include "build_settings.h"

namespace starsail {
namespace {

TEST(Settings, IniOverridesOnlyTheKeysOfItsSettingsSection) {
  // Section and key names match in any letter case and blanks around a value are dropped; the same
  // key under [other] is ignored.
  Settings s = settingsFromIni(
      "; local server\r\n[other]\r\ncatalogueBaseUrl=http://wrong\r\n"
      "[Settings]\r\n CatalogueBaseUrl = http://10.0.0.5:9000 \r\nresolverBaseUrl=http://r.example\r\n");
  EXPECT_EQ(s.catalogueBaseUrl, "http://10.0.0.5:9000");
  EXPECT_EQ(s.resolverBaseUrl, "http://r.example");
  EXPECT_EQ(s.officialSiteUrl, built_in::officialSiteUrl);
  EXPECT_EQ(s.connectivityHost, "10.0.0.5");  // follows the catalogue server unless set
}

TEST(Settings, ExplicitConnectivityHostWins) {
  EXPECT_EQ(settingsFromIni("[settings]\nconnectivityHost=192.168.1.1\n").connectivityHost, "192.168.1.1");
}

TEST(Settings, NoPeImageUnlessNamed) {
  EXPECT_EQ(settingsFromIni("").peImageUrl, built_in::peImageUrl);
  EXPECT_EQ(settingsFromIni("[settings]\npeImageUrl=https://pe.example/boot.wim\n").peImageUrl, "https://pe.example/boot.wim");
}

// Scheme, user, port, path and IPv6 brackets are removed; text without a scheme is taken as the
// host.
TEST(Settings, HostOfUrl) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://a.b:8080/x", "a.b"}, {"https://user@host.cn/p?q", "host.cn"}, {"http://[::1]:80/", "::1"},
      {"host.only", "host.only"},   {"", ""},
  };
  for (auto& [url, host] : cases) EXPECT_EQ(hostOfUrl(url), host) << url;
}

}  // namespace
}  // namespace starsail
