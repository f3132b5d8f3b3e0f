// The Win32 side of the environment check under Wine: WMI, the ICMP echo, the user's locale,
// and unpacking the engine archive the build produced.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include "envcheck/system_info_query.h"
#include "platform/files.h"
#include "platform/ping.h"
#include "platform/zip.h"

namespace starsail {
namespace {

TEST(SystemQueries, WmiNamesTheRunningSystem) {
  SystemInfoQuery system;
  EXPECT_TRUE(system.queryCaption().starts_with("Microsoft Windows")) << system.queryCaption();
  EXPECT_EQ(system.queryOSArchitecture(), "64-bit");
  EXPECT_EQ(system.querySystemDrive(), "C:");
  EXPECT_TRUE(system.isOSTypeWinNT());
  EXPECT_GT(system.queryBuildNumber(), 0);
  EXPECT_GT(system.queryFreePhysicalMemory(), 0);
  EXPECT_GE(system.queryLastBootUpTime().year, 2000);
}

TEST(SystemQueries, AQueryOfAPropertyThatDoesNotExistGivesZero) {
  // std::get throws if another type is held, so the fallback must be a 32-bit zero and not an
  // empty string.
  EXPECT_EQ(std::get<std::int32_t>(queryWmiProperty("Select NoSuchThing From Win32_OperatingSystem", "NoSuchThing")), 0);
}

TEST(SystemQueries, WmiWorksOnAThreadInTheSingleThreadedApartment) {
  // COM refuses to switch a thread that is already single-threaded to the multithreaded model, so
  // the query has to work in the apartment it finds.
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  // The temporary is destroyed at the end of this statement, before COM is shut down.
  EXPECT_EQ(SystemInfoQuery().querySystemDrive(), "C:");
  CoUninitialize();
}

TEST(SystemQueries, PlainWindowsAnswers) {
  SystemInfoQuery system;
  // The values depend on the machine and its user, so the test asks just that there are some.
  EXPECT_FALSE(system.queryUserName().empty());
  EXPECT_FALSE(system.queryTimeZoneName().empty());
  EXPECT_FALSE(system.queryCurrencySymbol().empty());
  EXPECT_FALSE(system.queryTimeFormat().empty());
}

TEST(SystemQueries, LoopbackAnswersThePingAndANameThatDoesNotResolveDoesNot) {
  // An echo faster than a millisecond may count as 0, so failure is -1 instead. The .invalid
  // domain is reserved and does not resolve.
  EXPECT_GE(pingMilliseconds("127.0.0.1", 2000), 0);
  EXPECT_EQ(pingMilliseconds("no-such-host.invalid", 500), -1);
}

TEST(SystemQueries, TheEngineArchiveUnpacksWithItsFolders) {
  // run.sh starts the test programs in BUILD\tests; the archive is BUILD\payload\download.zip.
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // One UTF-16 unit takes at most three bytes in UTF-8, so a full-length path fits.
  char folder[MAX_PATH * 3];
  WideCharToMultiByte(CP_UTF8, 0, temp, -1, folder, sizeof folder, nullptr, nullptr);
  // GetTempPathW ends its result with a backslash, so the name can follow directly.
  const std::string target = std::string(folder) + "starsail-unzip-test\\";
  ASSERT_TRUE(unzipInto("..\\payload\\download.zip", target));
  EXPECT_GT(fileSize(target + "xldl.dll").value_or(0), 0u);
  EXPECT_TRUE(folderExists(target + "download"));
  EXPECT_TRUE(pathExists(target + "download\\xldl.ini"));
  EXPECT_FALSE(unzipInto("..\\payload\\no-such.zip", target + "other\\"));
  EXPECT_FALSE(folderExists(target + "other\\download"));
}

}  // namespace
}  // namespace starsail
