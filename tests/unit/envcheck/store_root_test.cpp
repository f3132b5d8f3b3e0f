/*
 * Checks how the drive for the image store is chosen. The first test feeds hand-made candidates
 * straight to the choosing function, so each rule is seen alone. The second goes through the fake
 * machine, where the drives are listed and their types and free space looked up before the same
 * kind of choice is made.
 */
#include <gtest/gtest.h>

#include "envcheck/store_root.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

// The cast comes before the shift because 1 << 40 does not fit in a 32-bit int.
constexpr std::uint64_t GiB = std::uint64_t(1) << 30;
constexpr std::uint64_t TiB = std::uint64_t(1) << 40;
constexpr int removable = 1, fixed = 2, cdrom = 4;

// An empty result means that no drive qualifies. The large sizes guard the comparison: 4 TiB is
// 2^32 KiB, which a 32-bit count of KiB would hold as 0, and D: would then lose to the 1 GiB of
// E:.
TEST(StoreRoot, ChoiceAmongDrives) {
  struct Case {
    const char* name;
    std::vector<DriveCandidate> drives;
    const char* systemDrive;
    std::optional<char> chosen;
  } cases[] = {
      {"most free space wins", {{'C', fixed, 500 * GiB}, {'D', fixed, 10 * GiB}, {'E', fixed, 20 * GiB}}, "C:", 'E'},
      {"a tie goes to the earlier drive", {{'C', fixed, 1 * GiB}, {'D', fixed, 50 * GiB}, {'E', fixed, 50 * GiB}}, "C:", 'D'},
      {"a removable drive is never chosen", {{'C', fixed, GiB}, {'D', fixed, GiB}, {'F', removable, 900 * GiB}}, "C:", 'D'},
      {"a CD-ROM is never chosen", {{'C', fixed, GiB}, {'R', cdrom, 4 * GiB}}, "C:", std::nullopt},
      {"unreadable free space is never chosen", {{'C', fixed, GiB}, {'D', fixed, std::nullopt}}, "C:", std::nullopt},
      {"no free space is never chosen", {{'C', fixed, GiB}, {'D', fixed, 0}}, "C:", std::nullopt},
      {"the system drive is never chosen", {{'C', fixed, 900 * GiB}, {'D', fixed, GiB}}, "C:", 'D'},
      {"the system drive need not be C", {{'C', fixed, 900 * GiB}, {'D', fixed, 950 * GiB}}, "D:", 'C'},
      {"above 2 TiB the count does not wrap", {{'C', fixed, GiB}, {'D', fixed, 100 * GiB}, {'E', fixed, 3 * TiB}}, "C:", 'E'},
      {"exactly 4 TiB against 1 GiB", {{'C', fixed, GiB}, {'D', fixed, 4 * TiB}, {'E', fixed, GiB}}, "C:", 'D'},
      {"no drives", {}, "C:", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(chooseStoreDrive(c.drives, c.systemDrive), c.chosen) << c.name;
}

TEST(StoreRoot, TheMachineIsAskedAboutEveryDrive) {
  fake::resetMachine();
  fake::addDrive('D', {0, 2, 2, 40 * GiB});
  fake::addDrive('E', {0, 3, 1, 800 * GiB});  // removable
  fake::addDrive('F', {1, 1, 2, 5 * TiB});
  EXPECT_EQ(listDriveLetters(), (std::vector<std::string>{"C", "D", "E", "F"}));
  // F: wins with 5 TiB over the 40 GiB of D:. E: has 800 GiB but is removable, so it is passed
  // over.
  EXPECT_EQ(chooseImageStoreRoot("C:"), "F:\\");
  EXPECT_EQ(chooseImageStoreRoot("F:"), "C:\\");  // C (100 GiB) beats D (40 GiB)
}

}  // namespace
}  // namespace starsail
