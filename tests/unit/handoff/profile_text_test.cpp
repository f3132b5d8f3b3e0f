// Profile text edited as WritePrivateProfileString edits a file.
#include <gtest/gtest.h>

#include "handoff/boot_menu/profile_text.h"

namespace starsail {
namespace {

// Checks profile text edited and read in memory, without a file. withProfileValue returns the
// whole text with one key set, and profileValue looks a key up, giving nullopt when it is not
// there. Both find sections and keys with letter case and surrounding blanks ignored.
TEST(ProfileTextTest, EditsLikeTheProfileWrite) {
  struct Case {
    const char* what;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    // The key's line is rewritten in the caller's spelling while the section line stays as it was:
    // "TimeOut=30" set with timeout and 2 becomes "timeout=2" under "[Boot Loader]". A last line
    // without a line end gets one first, or the new key would run on behind it.
    const char* after;
  } cases[] = {
      {"an existing key gets the value in place", "[a]\r\nx=1\r\ny=2\r\n[b]\r\nx=3\r\n", "a", "x", "9",
       "[a]\r\nx=9\r\ny=2\r\n[b]\r\nx=3\r\n"},
      {"names compare with letter case ignored", "[Boot Loader]\r\nTimeOut=30\r\n", "boot loader", "timeout", "2",
       "[Boot Loader]\r\ntimeout=2\r\n"},
      {"blanks around the name and the key", "[ a ]\r\n x = 1\r\n", "a", "x", "2", "[ a ]\r\nx=2\r\n"},
      {"a missing key goes after the section's last line, before its blank lines",
       "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "z", "3", "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
      {"a missing key of the last section, file without a final line end", "[a]\r\nx=1", "a", "z", "3",
       "[a]\r\nx=1\r\nz=3\r\n"},
      {"a missing section is added at the end", "[a]\r\nx=1\r\n", "b", "y", "2", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
      {"an empty file", "", "a", "x", "1", "[a]\r\nx=1\r\n"},
      {"LF line ends are kept", "[a]\nx=1\ny=2\n", "a", "y", "5", "[a]\nx=1\ny=5\n"},
      {"a value with = and quotes; comments stay", "; menu\r\n[os]\r\nc:\\=\"DOS\"\r\n", "os", "c:\\smldr",
       "\"x=y\"", "; menu\r\n[os]\r\nc:\\=\"DOS\"\r\nc:\\smldr=\"x=y\"\r\n"},
      {"the same key in another section is not touched", "[b]\r\nx=1\r\n[a]\r\n", "a", "x", "2",
       "[b]\r\nx=1\r\n[a]\r\nx=2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(withProfileValue(c.before, c.section, c.key, c.value), c.after);
  }
}

TEST(ProfileTextTest, ValuesAreReadFromTheirSectionOnly) {
  const char* text = "[boot loader]\r\ndefault = c:\\smldr \r\n[operating systems]\r\ndefault=x\r\n";
  // The blanks on both sides of the value are dropped as well.
  EXPECT_EQ(profileValue(text, "BOOT LOADER", "Default"), "c:\\smldr");
  EXPECT_EQ(profileValue(text, "operating systems", "default"), "x");
  EXPECT_EQ(profileValue(text, "boot loader", "timeout"), std::nullopt);
  // A missing section and a missing key give the same answer, so a caller cannot tell them apart.
  EXPECT_EQ(profileValue(text, "other", "default"), std::nullopt);
}

}  // namespace
}  // namespace starsail
