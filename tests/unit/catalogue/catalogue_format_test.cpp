/*
 * Checks how a catalogue file becomes entries: the bytes are decoded from code page 936, cut into
 * records at "||", and each record is cut at "|" into eight fields. The case table pairs a file
 * with the fields expected of its records, and one loop runs it. A record with seven fields gives
 * no entry, while its neighbours are still read.
 */
#include <gtest/gtest.h>

#include "catalogue/catalogue_format.h"
#include "util/codepage.h"

namespace starsail {
namespace {

using Fields = std::vector<std::string>;

struct FormatCase {
  const char* name;
  std::string gbk;                         // the file as the server sends it
  std::vector<std::optional<Fields>> records;  // each record's eight fields, or nothing when malformed
};

// "亅" is 0x81 0x7C in code page 936: its trail byte is the "|" byte.
const std::string gbkWithBarTrail = "\x81\x7C";

// With three bars the first two end the record and the third ends an empty first field. A
// separator at the very end adds neither a record nor a ninth field.
std::vector<FormatCase> cases() {
  return {
      {"three records",
       toCodePage936("p1|a|b|c|d|s1|安装|k1||p2|a|b|c|d|s2|安装|k2||p3|a|b|c|d|s3|安装|k3"),
       {Fields{"p1", "a", "b", "c", "d", "s1", "安装", "k1"}, Fields{"p2", "a", "b", "c", "d", "s2", "安装", "k2"},
        Fields{"p3", "a", "b", "c", "d", "s3", "安装", "k3"}}},
      {"second record with seven fields",
       "p1|a|b|c|d|s1|b1|k1||p2|a|b|c|s2|b2|k2||p3|a|b|c|d|s3|b3|k3",
       {Fields{"p1", "a", "b", "c", "d", "s1", "b1", "k1"}, std::nullopt,
        Fields{"p3", "a", "b", "c", "d", "s3", "b3", "k3"}}},
      {"trailing record separator", "p1|a|b|c|d|s1|b1|k1||", {Fields{"p1", "a", "b", "c", "d", "s1", "b1", "k1"}}},
      {"line break kept in field 8", "p1|a|b|c|d|s1|b1|k1\r\n", {Fields{"p1", "a", "b", "c", "d", "s1", "b1", "k1\r\n"}}},
      {"GBK character whose trail byte is the bar",
       "p1|" + gbkWithBarTrail + "|b|c|d|s1|b1|k1",
       {Fields{"p1", "亅", "b", "c", "d", "s1", "b1", "k1"}}},
      {"field separator at the end of a record", "p1|a|b|c|d|s1|b1|k1|", {Fields{"p1", "a", "b", "c", "d", "s1", "b1", "k1"}}},
      {"three bars: an empty first field", "p1|a|b|c|d|s1|b1|k1|||a|b|c|d|s2|b2|k2",
       {Fields{"p1", "a", "b", "c", "d", "s1", "b1", "k1"}, Fields{"", "a", "b", "c", "d", "s2", "b2", "k2"}}},
      {"empty file", "", {}},
  };
}

TEST(CatalogueFormat, RecordsAndFieldsOfEachCase) {
  for (const FormatCase& c : cases()) {
    SCOPED_TRACE(c.name);
    const auto records = catalogueRecords(fromCodePage936(c.gbk));
    // Stops here on a wrong count, because the loop indexes both lists with the same i.
    ASSERT_EQ(records.size(), c.records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      const auto entry = catalogueEntry(records[i]);
      ASSERT_EQ(entry.has_value(), c.records[i].has_value()) << "record " << i + 1;
      if (!entry) continue;
      EXPECT_EQ(Fields(entry->fields.begin(), entry->fields.end()), *c.records[i]) << "record " << i + 1;
    }
  }
}

TEST(CatalogueFormat, SplittingTheRawBytesWouldCutTheCharacter) {
  // Why the text is decoded first: the raw bytes hold one "|" more than the text has fields.
  const std::string raw = "p1|" + gbkWithBarTrail + "|b|c|d|s1|b1|k1";
  // The nine pieces are p1, 0x81, an empty one, then b to k1. In the raw bytes the trail byte and
  // the real separator together also look like the end of a record.
  EXPECT_EQ(splitAtSeparator(raw, "|").size(), 9u);
  EXPECT_TRUE(catalogueEntry(fromCodePage936(raw)).has_value());
}

}  // namespace
}  // namespace starsail
