// The reader against images made by wimlib's tools, and against damaged copies of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/support/test_wims.h"
#include "wim/file_source.h"
#include "wim/wim_reader.h"

namespace starsail::wim {
namespace {

using testing::testWimBytes;

// Takes the image from memory, so patched copies need no file on disk.
WimReading readBytes(const std::string& bytes) { return readWimDescription(memorySource(bytes)); }

// Throws when the file can't be opened, so that a missing test image is not mistaken for a refusal
// by the reader.
WimReading readFile(const std::string& name) {
  const auto source = hostFileSource(testing::testWimFolder() / name);
  if (!source) throw std::runtime_error("cannot open " + name);
  return readWimDescription(*source);
}

// Must return void because of the ASSERT inside, which leaves only this helper: the calling test
// goes on with its next check.
void expectEleven(const WimImage& image, int index, const char* name, const char* edition) {
  SCOPED_TRACE(name);
  EXPECT_EQ(image.index, index);
  EXPECT_EQ(image.name, name);
  EXPECT_EQ(image.editionId, edition);
  EXPECT_EQ(image.archCode, 9);
  EXPECT_EQ(image.arch, Architecture::x64);
  // The version is optional and is dereferenced below, so its absence has to stop the helper here.
  ASSERT_TRUE(image.version);
  EXPECT_EQ(image.version->major, 10u);
  EXPECT_EQ(image.version->minor, 0u);
  // Windows 11 carries version 10.0 just as Windows 10 does; the build number is what sets them
  // apart.
  EXPECT_EQ(image.version->build, 22631u);
  EXPECT_TRUE(isWindows11(image));
  EXPECT_EQ(image.languages, std::vector<std::string>{"zh-CN"});
  EXPECT_EQ(image.defaultLanguage, "zh-CN");
  EXPECT_EQ(image.installationType, "Client");
}

TEST(WimReader, ReadsBothEditionsOfTheWim) {
  const WimReading r = readFile("two.wim");
  // The description may be read only after a successful reading, so a refusal ends the test here
  // and prints its reason.
  ASSERT_TRUE(r.ok()) << r.refusal.message << " " << r.refusal.detail;
  const WimDescription& d = *r.description;
  EXPECT_FALSE(d.header.solid());
  EXPECT_EQ(d.header.compression, Compression::lzx);
  EXPECT_EQ(d.header.imageCount, 2u);
  EXPECT_EQ(d.header.partNumber, 1);
  EXPECT_EQ(d.header.totalParts, 1);
  ASSERT_EQ(d.images.size(), 2u);
  expectEleven(d.images[0], 1, "Windows 11 专业版", "Professional");
  expectEleven(d.images[1], 2, "Windows 11 家庭版", "Core");
  EXPECT_EQ(d.images[0].description, "Windows 11 Pro");
  // The Pro tree holds 65,536 + 13 bytes of files, the Home tree 14.
  EXPECT_EQ(d.images[0].totalBytes, std::optional<std::uint64_t>(65549));
  EXPECT_EQ(d.images[1].totalBytes, std::optional<std::uint64_t>(14));
  // wimlib's --check: one SHA-1 per 10 MiB chunk of everything after the header.
  ASSERT_TRUE(d.integrity);
  EXPECT_EQ(d.integrity->chunkSize, 10u << 20);
  EXPECT_EQ(d.integrity->chunkCount, 1u);
  // image() takes the index written in the WIM, which counts from 1, so index 2 is the element at
  // position 1. An unknown index gives a null pointer.
  EXPECT_EQ(d.image(2), &d.images[1]);
  EXPECT_EQ(d.image(3), nullptr);
}

TEST(WimReader, ReadsTheSolidEsd) {
  const WimReading r = readFile("two.esd");
  ASSERT_TRUE(r.ok()) << r.refusal.message << " " << r.refusal.detail;
  const WimDescription& d = *r.description;
  EXPECT_TRUE(d.header.solid());
  EXPECT_EQ(d.header.compression, Compression::lzms);
  // The integrity table is optional: this file has none and is still accepted.
  EXPECT_FALSE(d.integrity);
  ASSERT_EQ(d.images.size(), 2u);
  expectEleven(d.images[0], 1, "Windows 11 专业版", "Professional");
  expectEleven(d.images[1], 2, "Windows 11 家庭版", "Core");
}

TEST(WimReader, ReadsOneImageAndItsArchitecture) {
  const WimReading one = readFile("one.wim");
  ASSERT_TRUE(one.ok());
  ASSERT_EQ(one.description->images.size(), 1u);
  EXPECT_FALSE(isWindows11(one.description->images[0]));
  const WimReading x86 = readFile("x86.wim");
  ASSERT_TRUE(x86.ok());
  EXPECT_EQ(x86.description->images[0].arch, Architecture::x86);
  EXPECT_EQ(x86.description->images[0].name, "Windows 10 专业版 32位");
}

TEST(WimReader, RefusesEveryPartOfASplitSet) {
  // The first part is refused just like a later one.
  for (const char* part : {"split.swm", "split2.swm"}) {
    const WimReading r = readFile(part);
    EXPECT_EQ(r.refusal.fault, WimFault::splitSet) << part;
    EXPECT_NE(r.refusal.message.find(".swm"), std::string::npos);
  }
}

// Damaged copies of two.wim: each byte patch is a fault a download or a bad tool can make.
void putLittle(std::string& bytes, std::size_t at, std::uint64_t value, std::size_t width) {
  // Low byte first: 200 in width 4 becomes C8 00 00 00. Value bytes beyond the width are dropped,
  // and the string must already reach to at + width.
  for (std::size_t i = 0; i < width; ++i) bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}
std::uint64_t getLittle(const std::string& bytes, std::size_t at, std::size_t width) {
  std::uint64_t v = 0;
  // Without the cast to unsigned char, a byte such as 0xC8 could be negative where char is signed,
  // and its sign bits would spoil the higher bytes.
  for (std::size_t i = 0; i < width; ++i) v |= std::uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
  return v;
}
std::string utf16(std::string_view ascii) {
  std::string out;
  // Each ASCII character is its own low byte followed by a zero byte in UTF-16LE. The braces build
  // a string of two characters, so the zero is kept.
  for (char c : ascii) out += std::string{c, '\0'};
  return out;
}
// Replaces every `from` of the description the header points at (a file written by wimappend
// still holds its earlier description too) by a text of the same length.
void replaceUtf16(std::string& bytes, std::string_view from, std::string_view to) {
  // The size takes only 7 bytes because the eighth holds the flags; reading 8 would mix them into
  // the length.
  const std::size_t xmlStart = getLittle(bytes, 80, 8), xmlEnd = xmlStart + getLittle(bytes, 72, 7);
  std::size_t at = bytes.find(utf16(from), xmlStart);
  // Also catches a text that isn't found, since npos is larger than any offset. Otherwise the
  // patch would silently change nothing.
  ASSERT_LT(at, xmlEnd) << from;
  // The search resumes at the place just replaced, so the new text must not contain the old one or
  // the loop would never end. Equal lengths keep the header's sizes and offsets valid.
  for (; at < xmlEnd; at = bytes.find(utf16(from), at)) bytes.replace(at, from.size() * 2, utf16(to));
}

// Header offsets: image count 44; resources of 24 bytes (7 size, 1 flags, 8 offset, 8 original)
// for the XML at 72 and the integrity table at 124.
constexpr std::size_t imageCountAt = 44, flagsAt = 16, partAt = 40, xmlAt = 72, integrityAt = 124;

struct Damage {
  const char* what;
  // A plain function pointer is enough because the patches capture nothing.
  void (*patch)(std::string&);
  WimFault fault;
};

// Each row aims at one check, so the expected fault also shows which check answers. The XML lists
// two images: a header count of 3 gives imageCountMismatch, but a count of 1 gives badImageIndex.
// Clearing the XML size writes 7 bytes and leaves the flags byte beside it alone.
const Damage damages[] = {
    {"empty file", [](std::string& b) { b.clear(); }, WimFault::tooShort},
    {"cut inside the header", [](std::string& b) { b.resize(100); }, WimFault::tooShort},
    {"another tag", [](std::string& b) { b[0] = 'X'; }, WimFault::notWim},
    {"header size 200", [](std::string& b) { putLittle(b, 8, 200, 4); }, WimFault::badHeader},
    {"part 0", [](std::string& b) { putLittle(b, partAt, 0, 2); }, WimFault::badHeader},
    {"never finished", [](std::string& b) { putLittle(b, flagsAt, getLittle(b, flagsAt, 4) | 0x40, 4); },
     WimFault::writeInProgress},
    {"cut before its end", [](std::string& b) { b.resize(b.size() - 40); }, WimFault::resourceOutside},
    {"XML beyond the end", [](std::string& b) { putLittle(b, xmlAt + 8, b.size(), 8); }, WimFault::resourceOutside},
    {"XML offset that wraps around",
     [](std::string& b) { putLittle(b, xmlAt + 8, ~std::uint64_t(0) - 10, 8); }, WimFault::resourceOutside},
    {"no XML", [](std::string& b) { putLittle(b, xmlAt, 0, 7); }, WimFault::noDescription},
    {"XML compressed", [](std::string& b) { b[xmlAt + 7] = char(b[xmlAt + 7] | 0x04); },
     WimFault::descriptionCompressed},
    {"XML sizes differ", [](std::string& b) { putLittle(b, xmlAt + 16, getLittle(b, xmlAt, 7) + 2, 8); },
     WimFault::descriptionSyntax},
    {"XML not UTF-16 (a lone surrogate)",
     [](std::string& b) {
       // An even distance from the start of the XML, so the patch covers one whole UTF-16 unit
       // instead of halves of two.
       const std::size_t at = getLittle(b, xmlAt + 8, 8) + 10;
       // The bytes 00 DC are the unit 0xDC00, a low surrogate with no high one before it.
       b[at] = '\0', b[at + 1] = char(0xDC);
     },
     WimFault::descriptionUnreadable},
    {"XML of odd size",
     [](std::string& b) {
       putLittle(b, xmlAt, getLittle(b, xmlAt, 7) - 1, 7);
       // Copies the size just reduced, so it must come second. If the two sizes differed, the
       // reader would report descriptionSyntax, as in the row above, and the odd length would go
       // untested.
       putLittle(b, xmlAt + 16, getLittle(b, xmlAt, 7), 8);
     },
     WimFault::descriptionUnreadable},
    {"XML not closed", [](std::string& b) { replaceUtf16(b, "</WIM>", "</WIX>"); }, WimFault::descriptionSyntax},
    {"not a WIM description", [](std::string& b) { replaceUtf16(b, "<WIM>", "<XIM>"); },
     WimFault::descriptionSyntax},
    {"three images in the header", [](std::string& b) { putLittle(b, imageCountAt, 3, 4); },
     WimFault::imageCountMismatch},
    {"one image in the header", [](std::string& b) { putLittle(b, imageCountAt, 1, 4); }, WimFault::badImageIndex},
    {"an index twice", [](std::string& b) { replaceUtf16(b, "INDEX=\"2\"", "INDEX=\"1\""); },
     WimFault::badImageIndex},
    {"no images", [](std::string& b) { replaceUtf16(b, "IMAGE", "IMAGX"); }, WimFault::noImages},
    {"integrity table of another size",
     [](std::string& b) { putLittle(b, getLittle(b, integrityAt + 8, 8), 999, 4); }, WimFault::badIntegrityTable},
    {"integrity table with chunk size 0",
     [](std::string& b) { putLittle(b, getLittle(b, integrityAt + 8, 8) + 8, 0, 4); }, WimFault::badIntegrityTable},
};

TEST(WimReader, RefusesEachDamagedCopyWithItsReason) {
  const std::string good = testWimBytes("two.wim");
  // The undamaged bytes must read well first; otherwise the refusals below would prove nothing
  // about the patches.
  ASSERT_TRUE(readBytes(good).ok());
  for (const Damage& d : damages) {
    // A fresh copy for each row, so that damage doesn't add up.
    std::string bytes = good;
    d.patch(bytes);
    const WimReading r = readBytes(bytes);
    EXPECT_FALSE(r.ok()) << d.what;
    EXPECT_EQ(r.refusal.fault, d.fault) << d.what << ": " << r.refusal.detail;
    // The message depends on the fault alone; particulars of the file go into the detail.
    EXPECT_EQ(r.refusal.message, faultMessage(d.fault)) << d.what;
    EXPECT_FALSE(r.refusal.message.empty()) << d.what;
  }
}

TEST(WimReader, AFileThatCannotBeReadIsRefused) {
  // The source claims 4096 bytes but fails each read, so the fault must be unreadable and not
  // tooShort.
  ByteSource failing{4096, [](std::uint64_t, std::size_t, std::string&) { return false; }};
  EXPECT_EQ(readWimDescription(failing).refusal.fault, WimFault::unreadable);
  // A missing file yields an empty source, the case readFile turns into an exception.
  EXPECT_FALSE(hostFileSource(testing::testWimFolder() / "missing.wim"));
}

}  // namespace
}  // namespace starsail::wim
