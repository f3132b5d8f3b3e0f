/*
 * Checks a growable byte block whose fields are laid out one after another and reached by name.
 * The tests create a block, add fields, and then compare raw bytes as well as the results of the
 * field calls, so padding, zero filling and leftover space are covered too. Two sizes matter
 * throughout: usedSize counts the fields with their padding, while capacity is what has been
 * allocated. Parameterised cases cover alignment and growth, and the last test asks for more
 * memory than the process may have.
 */
#include "download/named_field_block.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace starsail {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reads the block's memory directly and without a range check, so offset plus count must stay
// within capacity. A count of 0 gives an empty vector, which lets the gap checks run when there is
// no padding.
Bytes bytesAt(const NamedFieldBlock& block, std::uint32_t offset, std::uint32_t count) {
  return Bytes(block.data() + offset, block.data() + offset + count);
}

TEST(NamedFieldBlock, CreateGivesZeroFilledBlockOfInitialSize) {
  NamedFieldBlock block;
  std::uint8_t* data = block.create(1, 0xCC, 300, 64);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data, block.data());
  EXPECT_EQ(block.capacity(), 300u);
  EXPECT_EQ(block.usedSize(), 0u);
  // Fresh space is zero, not the fill byte 0xCC; that byte is for the padding behind fields.
  EXPECT_EQ(bytesAt(block, 0, 300), Bytes(300, 0));
}

TEST(NamedFieldBlock, CreateAgainStartsFromNothing) {
  NamedFieldBlock block;
  block.create();
  ASSERT_TRUE(block.addField("a", 8, Bytes{1, 2, 3}));
  // A second create replaces the settings as well as the content: the field "a" is gone and its
  // bytes 1, 2, 3 read as zero.
  block.create(2, 0x11, 16, 16);
  EXPECT_EQ(block.findField("a"), 0u);
  EXPECT_EQ(block.usedSize(), 0u);
  EXPECT_EQ(block.capacity(), 16u);
  EXPECT_EQ(block.alignment(), 2u);
  EXPECT_EQ(block.fillByte(), 0x11);
  EXPECT_EQ(bytesAt(block, 0, 16), Bytes(16, 0));
}

// After release the block acts like one without fields: lookups give 0 or empty, and writes are
// refused.
TEST(NamedFieldBlock, ReleaseDropsBlockAndFields) {
  NamedFieldBlock block;
  block.create();
  block.addField("a", 4);
  block.release();
  EXPECT_EQ(block.data(), nullptr);
  EXPECT_EQ(block.usedSize(), 0u);
  EXPECT_EQ(block.capacity(), 0u);
  EXPECT_EQ(block.findField("a"), 0u);
  EXPECT_TRUE(block.getField("a").empty());
  EXPECT_FALSE(block.setField("a", Bytes{1}));
}

struct AlignmentCase {
  std::uint32_t alignment;
  std::uint32_t size;
  // Fill bytes expected between the first field and the second, for example 3 for a 5-byte field
  // aligned to 4.
  std::uint32_t gap;
};

class NamedFieldBlockAlignment : public testing::TestWithParam<AlignmentCase> {};

TEST_P(NamedFieldBlockAlignment, FieldIsFollowedByFillBytesUpToTheAlignment) {
  const AlignmentCase c = GetParam();
  NamedFieldBlock block;
  block.create(c.alignment, 0xAB, 64);
  ASSERT_TRUE(block.addField("first", c.size, Bytes(c.size, 0x01)));
  ASSERT_TRUE(block.addField("second", 2, Bytes{0x02, 0x02}));

  EXPECT_EQ(bytesAt(block, 0, c.size), Bytes(c.size, 0x01));
  EXPECT_EQ(bytesAt(block, c.size, c.gap), Bytes(c.gap, 0xAB));
  EXPECT_EQ(bytesAt(block, c.size + c.gap, 2), (Bytes{0x02, 0x02}));
  // The outer remainder turns a full alignment into no gap. With alignment 2 it is (2 - 0) % 2 =
  // 0, with alignment 3 it is (3 - 2) % 3 = 1. The last field is padded as well, so usedSize for
  // alignment 3 and size 7 is 7 + 2 + 2 + 1 = 12.
  const std::uint32_t secondGap = (c.alignment - 2 % c.alignment) % c.alignment;
  EXPECT_EQ(block.usedSize(), c.size + c.gap + 2 + secondGap);
}

INSTANTIATE_TEST_SUITE_P(Cases, NamedFieldBlockAlignment,
                         testing::Values(AlignmentCase{1, 5, 0}, AlignmentCase{4, 5, 3}, AlignmentCase{4, 8, 0},
                                         AlignmentCase{8, 1, 7}, AlignmentCase{3, 7, 2}, AlignmentCase{2, 1, 1}));

TEST(NamedFieldBlock, DefaultFillAfterFiveByteFieldWithAlignmentFourIsThreeCC) {
  NamedFieldBlock block;
  block.create(4);
  // Without an initial value the field itself is zero, which sets it apart from the three padding
  // bytes after it.
  ASSERT_TRUE(block.addField("x", 5));
  EXPECT_EQ(bytesAt(block, 0, 8), (Bytes{0, 0, 0, 0, 0, 0xCC, 0xCC, 0xCC}));
  EXPECT_EQ(block.usedSize(), 8u);
}

TEST(NamedFieldBlock, InitialValueIsCutToTheFieldAndShortValuesLeaveZeros) {
  NamedFieldBlock block;
  block.create();
  ASSERT_TRUE(block.addField("long", 3, Bytes{1, 2, 3, 4, 5}));
  ASSERT_TRUE(block.addField("short", 4, Bytes{9}));
  // The two extra bytes 4 and 5 must not spill over: "short" starts right behind "long", at offset
  // 3.
  EXPECT_EQ(bytesAt(block, 0, 7), (Bytes{1, 2, 3, 9, 0, 0, 0}));
}

TEST(NamedFieldBlock, DuplicateNameIsRefusedAndChangesNothing) {
  NamedFieldBlock block;
  block.create(1, 0xCC, 8, 8);
  ASSERT_TRUE(block.addField("a", 6, Bytes{7}));
  const Bytes before = bytesAt(block, 0, block.capacity());
  // The refused field asks for 100 bytes in a block of 8, so an unchanged capacity shows that the
  // refusal leaves no growth behind.
  EXPECT_FALSE(block.addField("a", 100, Bytes{1, 1}));
  EXPECT_EQ(block.usedSize(), 6u);
  EXPECT_EQ(block.capacity(), 8u);
  EXPECT_EQ(bytesAt(block, 0, block.capacity()), before);
}

// Fields are told apart by the checksum of their name, not by the text. A colliding name therefore
// cannot be added, and looking it up finds the other field.
TEST(NamedFieldBlock, NamesWithEqualCrc32AreTheSameField) {
  // "plumless" and "buckeroo" are a known CRC-32 (ISO-HDLC) collision.
  NamedFieldBlock block;
  block.create();
  ASSERT_TRUE(block.addField("plumless", 4));
  EXPECT_FALSE(block.addField("buckeroo", 4));
  EXPECT_EQ(block.findField("buckeroo"), 1u);
}

// Positions start at 1 so that 0 can mean "not found".
TEST(NamedFieldBlock, FindFieldCountsFromOneInOrderOfAdding) {
  NamedFieldBlock block;
  block.create();
  for (const char* name : {"alpha", "beta", "gamma"}) ASSERT_TRUE(block.addField(name, 2));
  EXPECT_EQ(block.findField("alpha"), 1u);
  EXPECT_EQ(block.findField("beta"), 2u);
  EXPECT_EQ(block.findField("gamma"), 3u);
  EXPECT_EQ(block.findField("delta"), 0u);
}

struct GrowthCase {
  std::uint32_t initialSize;
  std::uint32_t growthStep;
  std::uint32_t alignment;
  std::uint32_t fieldSize;
  // Capacity grows by whole steps until the new field and its padding fit. In the first case 4 +
  // 30 = 34 bytes are needed; one step gives 26, which is too little, and the second gives 42.
  std::uint32_t expectedCapacity;
};

class NamedFieldBlockGrowth : public testing::TestWithParam<GrowthCase> {};

TEST_P(NamedFieldBlockGrowth, GrowsInStepsKeepingContentAndZeroFillingTheRest) {
  const GrowthCase c = GetParam();
  NamedFieldBlock block;
  block.create(c.alignment, 0xEE, c.initialSize, c.growthStep);
  ASSERT_TRUE(block.addField("head", 4, Bytes{1, 2, 3, 4}));
  // The used size already includes the padding after "head", so it is also the offset where "body"
  // begins.
  const std::uint32_t headEnd = block.usedSize();
  ASSERT_TRUE(block.addField("body", c.fieldSize));

  EXPECT_EQ(block.capacity(), c.expectedCapacity);
  EXPECT_EQ(bytesAt(block, 0, 4), (Bytes{1, 2, 3, 4}));
  EXPECT_EQ(bytesAt(block, headEnd, c.fieldSize), Bytes(c.fieldSize, 0));
  // In the last case "body" ends at 4 + 5 = 9 and is padded to 12, which leaves a gap of 3 fill
  // bytes.
  const std::uint32_t gap = block.usedSize() - headEnd - c.fieldSize;
  EXPECT_EQ(bytesAt(block, headEnd + c.fieldSize, gap), Bytes(gap, 0xEE));
  // Space beyond the used part must be zero even after growth; in the first case that is the 8
  // bytes from 34 to 42.
  EXPECT_EQ(bytesAt(block, block.usedSize(), block.capacity() - block.usedSize()),
            Bytes(block.capacity() - block.usedSize(), 0));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NamedFieldBlockGrowth,
    testing::Values(GrowthCase{10, 16, 1, 30, 42},   // two steps: 10 -> 26 -> 42
                    GrowthCase{8, 1024, 1, 4, 8},     // fits: no growth
                    GrowthCase{8, 0, 1, 13, 17},      // no step: exactly what is needed
                    GrowthCase{8, 1, 4, 5, 12}));     // the fill bytes need room too

TEST(NamedFieldBlock, GetFieldCopiesAndSetFieldWritesOnlyTheGivenBytes) {
  NamedFieldBlock block;
  block.create();
  block.addField("a", 2, Bytes{0xA1, 0xA2});
  block.addField("b", 4, Bytes{1, 2, 3, 4});
  block.addField("c", 2, Bytes{0xC1, 0xC2});

  Bytes copy = block.getField("b");
  EXPECT_EQ(copy, (Bytes{1, 2, 3, 4}));
  copy[0] = 0x55;
  EXPECT_EQ(block.getField("b"), (Bytes{1, 2, 3, 4}));

  EXPECT_TRUE(block.setField("b", Bytes{9, 9}));
  EXPECT_EQ(block.getField("b"), (Bytes{9, 9, 3, 4}));
  // The value is two bytes too long and is cut at the field's end; otherwise it would overwrite
  // "c", which follows directly.
  EXPECT_TRUE(block.setField("b", Bytes{5, 6, 7, 8, 0xFF, 0xFF}));
  EXPECT_EQ(bytesAt(block, 0, 8), (Bytes{0xA1, 0xA2, 5, 6, 7, 8, 0xC1, 0xC2}));
}

TEST(NamedFieldBlock, UnknownNamesReadEmptyAndCannotBeWritten) {
  NamedFieldBlock block;
  block.create();
  block.addField("known", 4);
  EXPECT_TRUE(block.getField("unknown").empty());
  EXPECT_FALSE(block.setField("unknown", Bytes{1}));
  EXPECT_EQ(block.getField("known"), Bytes(4, 0));
}

TEST(NamedFieldBlock, CopyIsIndependent) {
  NamedFieldBlock original;
  // Three bytes and one fill byte use 4 of the 5 allocated. Adding "b" to the copy later needs 6,
  // so the copy has to grow while the original keeps its own memory and field list.
  original.create(2, 0x77, 5, 3);
  original.addField("a", 3, Bytes{1, 2, 3});

  NamedFieldBlock copy(original);
  ASSERT_NE(copy.data(), original.data());
  EXPECT_EQ(copy.capacity(), original.capacity());
  EXPECT_EQ(copy.usedSize(), original.usedSize());
  EXPECT_EQ(bytesAt(copy, 0, copy.capacity()), bytesAt(original, 0, original.capacity()));

  copy.setField("a", Bytes{7});
  EXPECT_TRUE(copy.addField("b", 1));
  EXPECT_EQ(original.getField("a"), (Bytes{1, 2, 3}));
  EXPECT_EQ(original.findField("b"), 0u);

  NamedFieldBlock moved(std::move(copy));
  EXPECT_EQ(moved.getField("a"), (Bytes{7, 2, 3}));
  // The moved-from block gives up its pointer, so the memory has a single owner.
  EXPECT_EQ(copy.data(), nullptr);  // NOLINT(bugprone-use-after-move): moved-from state is defined
}

// Runs in a child process whose address space is capped at 512 MiB; exits 0 when the
// near-4-GiB block is refused cleanly.
[[noreturn]] void createBeyondTheAddressSpaceLimit() {
  // The limit holds for the whole process and would hit the other tests too, hence the child
  // process.
  const rlimit limit{512u << 20, 512u << 20};
  setrlimit(RLIMIT_AS, &limit);
  NamedFieldBlock block;
  const bool refused = block.create(1, 0xCC, 0xFFFFFFF0u) == nullptr && block.capacity() == 0 && block.data() == nullptr;
  // The exit code carries the result to the parent, where a failed expectation in the child would
  // not be seen.
  std::exit(refused ? 0 : 1);
}

TEST(NamedFieldBlockDeathTest, CreateReturnsNullWhenTheBlockCannotBeHad) {
  EXPECT_EXIT(createBeyondTheAddressSpaceLimit(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace starsail
