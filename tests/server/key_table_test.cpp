/*
 * Checks the reader of the keys file, which maps a key to an image path. KeyTable::parse works on
 * text held in memory, so most cases need no file; load is tried only with a path that cannot be
 * read. Either way a problem comes back in error, which is empty on success.
 */
#include "key_table.h"

#include <gtest/gtest.h>

namespace starsail::server {
namespace {

TEST(KeyTable, ReadsKeysExactlyAsWritten) {
  // The last tab of a line separates key from image, so a key may contain tabs and keeps its outer
  // spaces. A CR before the line end is dropped, and the last line needs no line end.
  const auto loaded = KeyTable::parse(
      "# comment\n"
      "\n"
      "win7-x64\timages/Win7_x64.GHO\r\n"
      " spaced key \timages/a.GHO\n"
      "tab\tin key\timages/b.GHO\n"
      "\xE4\xB8\xAD\xE6\x96\x87\timages/\xE4\xB8\xAD.GHO");
  ASSERT_EQ(loaded.error, "");
  const struct {
    std::string_view key;
    const char* image;
  } found[] = {
      {"win7-x64", "images/Win7_x64.GHO"},
      {" spaced key ", "images/a.GHO"},
      {"tab\tin key", "images/b.GHO"},
      {"\xE4\xB8\xAD\xE6\x96\x87", "images/\xE4\xB8\xAD.GHO"},  // 中文 in UTF-8
      {"\xD6\xD0\xCE\xC4", "images/\xE4\xB8\xAD.GHO"},          // 中文 in code page 936
  };
  for (const auto& f : found) {
    EXPECT_EQ(loaded.table.imageFor(f.key), f.image) << f.key;
  }
  for (std::string_view missing : {"Win7-x64", "win7-x64 ", "spaced key", "# comment", "\xD6\xD0"}) {
    EXPECT_FALSE(loaded.table.imageFor(missing).has_value()) << missing;
  }
  // Five lookups succeed but there are four entries: the code page 936 spelling finds the UTF-8
  // key and is not listed itself.
  EXPECT_EQ(loaded.table.entries().size(), 4u);
}

TEST(KeyTable, NamesTheLineOfAMistake) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"a\timages/a.GHO\nno tab here\n", "line 2: expected a key, a tab and an image path"},
      {"\timages/a.GHO\n", "line 1: expected a key, a tab and an image path"},
      {"# c\nkey\t\n", "line 2: expected a key, a tab and an image path"},
      {"a\timages/a.GHO\nb\tb\na\timages/c.GHO\n", "line 3: the key \"a\" is already listed"},
      {"a\t/etc/passwd\n", "line 1: the image path must be relative to the root"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyTable::parse(c.text).error, c.error) << c.text;
  }
}

TEST(KeyTable, ReportsAnUnreadableFile) {
  const auto loaded = KeyTable::load("/nonexistent/starsail/keys.txt");
  EXPECT_EQ(loaded.error, "cannot read the keys file /nonexistent/starsail/keys.txt");
}

}  // namespace
}  // namespace starsail::server
