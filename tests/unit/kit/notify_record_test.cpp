// The notification record's texts: cut to their buffers at whole characters, zero behind.
#include <gtest/gtest.h>

#include <string>

#include "platform/kit/notify_record.h"

namespace starsail::kit {
namespace {

std::string repeated(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

struct CutCase {
  const char* name;
  std::string text;
  std::string kept;
};

// The tip takes 127 bytes of text and a closing zero. Forty-three stars are 129 bytes, so the last
// goes whole and 126 remain; "a" and 42 stars make exactly 127 and stay.
TEST(NotifyRecord, TipTextsAreCutAtTheLastWholeCharacterThatFits) {
  const std::string star = "星";  // three bytes
  const std::string face = "\xF0\x9F\x98\x80";  // four bytes
  const CutCase cases[] = {
      {"the program's tooltip", "星帆一键重装系统", "星帆一键重装系统"},
      {"127 bytes fit", repeated("a", 127), repeated("a", 127)},
      {"128 bytes lose the last", repeated("a", 128), repeated("a", 127)},
      {"a character ending on byte 127 stays", "a" + repeated(star, 42), "a" + repeated(star, 42)},
      {"a character across the end goes whole", repeated(star, 43), repeated(star, 42)},
      {"a four-byte character across the end", repeated("a", 125) + face, repeated("a", 125)},
      {"empty", "", ""},
  };
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    NotifyRecord record;
    // Filled with 'x' so that any byte setRecordText leaves unwritten shows up in the zero check
    // below.
    std::fill(std::begin(record.tip), std::end(record.tip), 'x');
    setRecordText(record.tip, c.text);
    EXPECT_EQ(recordText(record.tip, sizeof record.tip), c.kept);
    for (std::size_t i = c.kept.size(); i < sizeof record.tip; ++i) ASSERT_EQ(record.tip[i], '\0') << i;
  }
}

TEST(NotifyRecord, EachBufferHoldsOneByteLessThanItsSize) {
  // The braces zero the whole record, so a later nonzero timeoutOrVersion or infoFlags can only
  // come from a write past a text buffer.
  NotifyRecord record{};
  setRecordText(record.info, repeated("i", 300));
  setRecordText(record.infoTitle, repeated("t", 100));
  EXPECT_EQ(recordText(record.info, sizeof record.info).size(), 255u);
  EXPECT_EQ(recordText(record.infoTitle, sizeof record.infoTitle).size(), 63u);
  EXPECT_EQ(record.timeoutOrVersion, 0);  // nothing written past a buffer
  EXPECT_EQ(record.infoFlags, 0);
}

TEST(NotifyRecord, HandlesTravelInTheLow32BitsWithTheSignExtended) {
  // These handles have bit 31 clear, so they come back unchanged.
  for (std::uintptr_t handle : {std::uintptr_t(0), std::uintptr_t(0x000A01F4), std::uintptr_t(0x7FFFFFFF)})
    EXPECT_EQ(handleOfField(handleField(handle)), handle);
  // With bit 31 set the field is negative, and widening it copies the sign upwards: -1 comes back
  // with all bits set, which in a 64-bit build is no longer 0xFFFFFFFF.
  EXPECT_EQ(handleField(std::uintptr_t(0xFFFFFFFF)), -1);
  EXPECT_EQ(handleOfField(-1), ~std::uintptr_t(0));
}

}  // namespace
}  // namespace starsail::kit
