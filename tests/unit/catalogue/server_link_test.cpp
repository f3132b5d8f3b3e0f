#include <gtest/gtest.h>

#include "catalogue/server_link.h"
#include "catalogue/catalogue_lists.h"
#include "catalogue/server_text.h"
#include "catalogue/update_check.h"
#include "tests/fakes/headless_kit.h"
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

// A link that is no web address is refused, and the user hears why; a failed fetch (no text)
// says nothing, as before.
TEST(ServerLink, ARefusedLinkSaysSo) {
  fake::resetMachine();
  fake::resetKit();
  EXPECT_FALSE(openServerLink("file:///C:/Windows/notepad.exe"));
  EXPECT_FALSE(openServerLink(""));
  EXPECT_TRUE(openServerLink("https://example.com/new"));
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(fake::kit().boxes[0].text, "服务器提供的链接不是网址，已拒绝打开。");
  EXPECT_EQ(fake::machine().shellOpened, (std::vector<std::string>{"https://example.com/new"}));
}

// What the server sends is read only up to the bound of its kind: a list up to 1 MB, the
// update and share files up to 64 KB; past that the fetch fails as an unreachable server does.
TEST(ServerText, EachFileIsReadWithinItsBound) {
  fake::resetMachine();
  const std::string list = catalogueList(CatalogueKind::systems).path;
  struct Case {
    std::string path;
    std::size_t bound;
  } cases[] = {
      {list, 1 << 20},
      {catalogueList(CatalogueKind::tools).path, 1 << 20},
      {latestVersionPath, 64 * 1024},
      {changeLogPath, 64 * 1024},
      {updateLinkPath, 64 * 1024},
      {sharePath, 64 * 1024},
  };
  for (const Case& c : cases) {
    test::serve(c.path, std::string(c.bound, 'a'));
    EXPECT_EQ(fetchServerText(c.path).size(), c.bound) << c.path;
    test::serve(c.path, std::string(c.bound + 1, 'a'));
    EXPECT_EQ(fetchServerText(c.path), "") << c.path;
  }
  // A 20 MB version file: no update window is filled from it.
  test::serve(latestVersionPath, std::string(20 << 20, '1'));
  EXPECT_TRUE(updateWindowNeeded("1.5.0.1"));
  EXPECT_EQ(pictureBounds.maxBodyBytes, std::uint64_t(16) << 20);
}

}  // namespace
}  // namespace starsail
