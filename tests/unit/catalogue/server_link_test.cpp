#include <gtest/gtest.h>

#include "catalogue/server_link.h"
#include "catalogue/update_check.h"
#include "tests/fakes/fake_machine.h"
#include "tests/support/fake_server.h"
#include "util/codepage.h"

namespace starsail {
namespace {

TEST(ServerLink, OnlyWebLinksAreOpened) {
  struct Case {
    const char* text;
    std::optional<std::string> opened;
  } cases[] = {
      {"http://example.com/a", "http://example.com/a"},
      {"HTTPS://example.com", "HTTPS://example.com"},
      {"  https://example.com/x?y=1\r\n", "https://example.com/x?y=1"},
      {"C:\\Windows\\system32\\cmd.exe", std::nullopt},
      {"file:///C:/boot.ini", std::nullopt},
      {"cmd.exe /c del", std::nullopt},
      {"javascript:alert(1)", std::nullopt},
      {"http://", std::nullopt},
      {"http:///path", std::nullopt},
      {"http://a.example/\x01x", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(webLink(c.text), c.opened) << c.text;
}

TEST(UpdateCheck, OnlyTheExactVersionTextIsEqual) {
  struct Case {
    const char* server;
    bool differs;
  } cases[] = {
      {"1.5.0.1", false}, {"1.5.0.1\r\n", true}, {" 1.5.0.1", true}, {"1.5.0.0", true}, {"1.6", true}, {"", true},
  };
  for (const Case& c : cases) EXPECT_EQ(versionDiffers(c.server, "1.5.0.1"), c.differs) << c.server;
}

TEST(UpdateCheck, TheServerTextIsFetchedAndDecoded) {
  fake::resetMachine();
  EXPECT_TRUE(updateWindowNeeded("1.5.0.1"));  // no server: the empty text differs
  test::serve(latestVersionPath, "1.5.0.1");
  EXPECT_FALSE(updateWindowNeeded("1.5.0.1"));
  test::serve(latestVersionPath, toCodePage936("1.5.0.1 测试版"));
  EXPECT_TRUE(updateWindowNeeded("1.5.0.1"));
  EXPECT_FALSE(updateWindowNeeded("1.5.0.1 测试版"));
}

}  // namespace
}  // namespace starsail
