/*
 * Checks the operating system queries against scripted WMI answers. A test sets or erases
 * properties on the fake machine, calls a query method, and compares the converted value or the
 * recorded query text. The fake is reset before each fixture test, so the expected values a test
 * does not set itself are the fake's defaults. The date parser is tested directly on strings,
 * without the machine.
 */
#include <gtest/gtest.h>

#include "envcheck/system_info_query.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

class SystemInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { fake::resetMachine(); }
  // Overrides one property for the running test. The value's type matters, as it stands for the
  // form in which WMI delivers it: number, text or boolean.
  void set(const char* property, WmiValue value) { fake::machine().wmiProperties[property] = std::move(value); }
  SystemInfoQuery system;
};

// The recorded list must match exactly, so each call sends one query for its own property, in call
// order, and nothing is fetched in advance.
TEST_F(SystemInfoTest, EachOperationRunsItsOwnQuery) {
  EXPECT_EQ(system.queryCaption(), "Microsoft Windows 7 旗舰版");  // trailing blank trimmed
  EXPECT_EQ(system.queryOSArchitecture(), "64-bit");
  EXPECT_EQ(system.querySystemDrive(), "C:");
  EXPECT_EQ(fake::machine().wmiQueries,
            (std::vector<std::string>{"Select Caption From Win32_OperatingSystem",
                                      "Select OSArchitecture From Win32_OperatingSystem",
                                      "Select SystemDrive From Win32_OperatingSystem"}));
}

// The same result type can arrive in different forms: a memory size as text is turned into a
// number, and both the boolean true and the text "True" count as true. Trimming must also remove
// the ideographic blank, which takes three bytes in UTF-8.
TEST_F(SystemInfoTest, ConversionsByKind) {
  set("Organization", std::string("\xE3\x80\x80 星帆 \xE3\x80\x80"));  // ideographic and ASCII blanks
  set("ServicePackMajorVersion", std::int32_t(1));
  set("TotalVisibleMemorySize", std::string("8388608"));  // 64-bit counters arrive as text
  set("CurrentTimeZone", std::int32_t(-300));
  set("PAEEnabled", true);
  set("Primary", std::string("True"));
  EXPECT_EQ(system.queryOrganization(), "星帆");
  EXPECT_EQ(system.queryServicePackMajorVersion(), 1);
  EXPECT_EQ(system.queryFreePhysicalMemory(), 2097152);
  EXPECT_EQ(system.queryTotalVisibleMemorySize(), 8388608);
  EXPECT_EQ(system.queryCurrentTimeZone(), -300);
  EXPECT_TRUE(system.queryPAEEnabled());
  EXPECT_TRUE(system.queryPrimary());
  EXPECT_FALSE(system.queryDebug());
  EXPECT_EQ(system.queryLastBootUpTime(), (DateTime{2026, 12, 15, 8, 30, 0}));
  EXPECT_TRUE(system.isOSTypeWinNT());
  EXPECT_FALSE(system.isProductTypeServer());
  set("ProductType", std::int32_t(3));
  EXPECT_TRUE(system.isProductTypeServer());
  // The query spells the property "Producttype" while the value was set as "ProductType", so the
  // fake has to match names without regard to case.
  EXPECT_EQ(fake::machine().wmiQueries.back(), "Select Producttype From Win32_OperatingSystem");
}

// The return value counts the languages added, 2 here, and not the length of the list, which is 3
// afterwards.
TEST_F(SystemInfoTest, LanguagesAreAppendedToWhatTheListHolds) {
  std::vector<std::string> languages{"already"};
  EXPECT_EQ(system.queryMUILanguages(languages), 2);
  EXPECT_EQ(languages, (std::vector<std::string>{"already", "zh-CN", "en-US"}));
}

// A missing property and an unreachable WMI service look the same to the caller. Text results
// become "0" and not an empty string, so a caller that checks for empty text would miss the
// failure.
TEST_F(SystemInfoTest, AQueryWithoutAnswerGivesTheValueOfZero) {
  fake::machine().wmiProperties.erase("OSArchitecture");  // as on systems before Vista
  EXPECT_EQ(system.queryOSArchitecture(), "0");
  fake::machine().wmiUp = false;
  EXPECT_EQ(system.queryCaption(), "0");
  EXPECT_EQ(system.querySystemDrive(), "0");
  EXPECT_EQ(system.queryBuildNumber(), 0);
  EXPECT_FALSE(system.queryPAEEnabled());
  EXPECT_FALSE(system.isOSTypeWinNT());
  EXPECT_EQ(system.queryInstallDate(), DateTime{});
  std::vector<std::string> languages;
  EXPECT_EQ(system.queryMUILanguages(languages), 0);
}

TEST_F(SystemInfoTest, PlainWindowsAnswers) {
  EXPECT_EQ(system.queryUserName(), "tester");
  EXPECT_EQ(system.queryTimeZoneName(), "China Standard Time");
  EXPECT_EQ(system.queryCurrencySymbol(), "¥");
  EXPECT_EQ(system.queryTimeFormat(), "H:mm:ss");
}

// Only the first 14 digits make the date. The fraction and the UTC offset are dropped without
// shifting the time: 08:30 with +480 stays 08:30. Any field out of range gives the empty date, and
// so does "0", the text of a query without an answer.
TEST(CimDate, DatesAndWhatIsNoDate) {
  const DateTime none{};
  struct Case {
    const char* text;
    DateTime date;
  } cases[] = {
      {"20261215083000.500000+480", {2026, 12, 15, 8, 30, 0}},
      {"20000229235959.000000-060", {2000, 2, 29, 23, 59, 59}},
      {"20240101000000", {2024, 1, 1, 0, 0, 0}},
      {"  20240101000000.000000+000 ", {2024, 1, 1, 0, 0, 0}},
      {"19000229000000.000000+000", none},  // 1900 was no leap year
      {"20241301000000.000000+000", none},
      {"20240132000000.000000+000", none},
      {"20240101240000.000000+000", none},
      {"2024****000000.000000+000", none},
      {"2024", none},
      {"0", none},
      {"", none},
  };
  for (const Case& c : cases) EXPECT_EQ(cimDateToDate(c.text), c.date) << c.text;
}

}  // namespace
}  // namespace starsail
