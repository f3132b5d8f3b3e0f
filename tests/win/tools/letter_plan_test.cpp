// Which partitions SHOWDRIVE and PECMD give letters to, which letters, and their command lines.
#include <gtest/gtest.h>

#include "tools/letters/letter_plan.h"
#include "tools/letters/show_command.h"

namespace starsail::tools {
namespace {

// The numbers of DRIVE_FIXED and DRIVE_REMOVABLE in the Windows headers, which this test does not
// include.
constexpr unsigned fixed = 3, removable = 2;

// Bit 0 stands for A and bit 25 for Z, so "CDZ" sets bits 2, 3 and 25. The letters must be upper
// case: 'a' would shift by 32, which is undefined for a 32-bit value.
std::uint32_t lettersUsed(std::wstring_view letters) {
  std::uint32_t mask = 0;
  for (wchar_t letter : letters) mask |= 1u << (letter - L'A');
  return mask;
}

// Letters are handed out from Z downward, and the order of the result counts. With C, D and Z
// taken, three letters are Y, X and W. When fewer are free than asked for, the result is just
// shorter.
TEST(FreeLettersFromEnd, SkipsUsedLettersAndNeverGivesAOrB) {
  struct Case {
    const wchar_t* used;
    std::size_t count;
    std::wstring expected;
  };
  const Case cases[] = {
      {L"C", 2, L"ZY"},
      {L"CDZ", 3, L"YXW"},
      {L"", 0, L""},
      {L"CDEFGHIJKLMNOPQRSTUVWXYZ", 1, L""},       // everything from C on is taken
      {L"DEFGHIJKLMNOPQRSTUVWXYZ", 5, L"C"},       // C is the last letter handed out
      {L"CDEFGHIJKLMNOPQRSTUVWX", 4, L"ZY"},       // fewer than asked for
  };
  for (const Case& c : cases) {
    std::vector<wchar_t> letters = freeLettersFromEnd(lettersUsed(c.used), c.count);
    EXPECT_EQ(std::wstring(letters.begin(), letters.end()), c.expected) << c.count;
  }
}

// A volume that passes every rule for getting a letter. The letter and mount paths stay at their
// defaults, which the tests count as having none.
VolumeFacts volumeAt(unsigned disk, unsigned partition) {
  VolumeFacts v;
  v.location = PartitionLocation{disk, partition};
  v.driveType = fixed;
  v.fileSystem = L"NTFS";
  return v;
}

TEST(LetterlessVolumes, OnlyReadableFixedVolumesWithoutAnyMountPoint) {
  // All seven start out eligible on disk 0, partition 1. Each line below then changes one volume,
  // so an index missing from the expected list points at the rule that dropped it.
  std::vector<VolumeFacts> volumes(7, volumeAt(0, 1));
  volumes[1].letter = L'C';                          // has a letter
  volumes[2].mountPaths = {L"C:\\mnt\\data\\"};      // mounted in a folder
  volumes[3].driveType = removable;                  // a USB stick
  volumes[4].fileSystem = L"";                       // Windows cannot read it
  volumes[5] = volumeAt(1, 2);                       // second disk, letterless
  volumes[6].location.reset();                       // spans disks, letterless

  struct Case {
    PartitionFilter filter;
    std::vector<std::size_t> chosen;
  };
  // Disks count from 1 in a filter but from 0 in a location, so filter disk 2 picks volume 5 on
  // disk 1; partition numbers are the same in both. Volume 6 has no location, so only the empty
  // filter chooses it.
  const Case cases[] = {
      {{}, {0, 5, 6}},
      {{1u, std::nullopt}, {0}},
      {{2u, std::nullopt}, {5}},
      {{2u, 2u}, {5}},
      {{2u, 1u}, {}},
      {{std::nullopt, 2u}, {5}},
      {{9u, std::nullopt}, {}},
  };
  for (const Case& c : cases) {
    // A 0 in this message means that part of the filter is unset; no row filters on 0 itself.
    EXPECT_EQ(letterlessVolumes(volumes, c.filter), c.chosen)
        << c.filter.disk.value_or(0) << ":" << c.filter.partition.value_or(0);
  }
}

// The disk and partition are compared for failing commands too, so "1:x" must not leave disk 1
// behind in the filter.
struct CommandCase {
  std::vector<std::wstring_view> arguments;
  ShowAction action;
  std::optional<unsigned> disk;
  std::optional<unsigned> partition;
};

// Both parsers share one signature, so a function pointer lets the same loop check either of them.
void expectCommands(ShowCommand (*parse)(const std::vector<std::wstring_view>&), const std::vector<CommandCase>& cases) {
  for (const CommandCase& c : cases) {
    std::wstring line;
    for (std::wstring_view a : c.arguments) line += std::wstring(a) + L" ";
    // Copying character by character into a narrow string keeps only ASCII intact, which is all
    // the arguments here contain.
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    ShowCommand command = parse(c.arguments);
    EXPECT_EQ(command.action, c.action);
    EXPECT_EQ(command.filter.disk, c.disk);
    EXPECT_EQ(command.filter.partition, c.partition);
  }
}

TEST(ShowCommand, PecmdKnowsOnlyShowAndHelp) {
  // A -1 becomes an unset field, meaning any disk or partition, so "2:-1" is the whole of disk 2.
  // Numbers start at 1, which makes 0 and -2 errors. The verb ignores case, and a surplus argument
  // is refused even after a request for help.
  expectCommands(parsePecmdArguments,
                 {
                     {{L"show", L"-1:-1"}, ShowAction::AssignLetters, std::nullopt, std::nullopt},
                     {{L"SHOW", L"2:-1"}, ShowAction::AssignLetters, 2u, std::nullopt},
                     {{L"Show", L"1:3"}, ShowAction::AssignLetters, 1u, 3u},
                     {{L"/?"}, ShowAction::PrintUsage, std::nullopt, std::nullopt},
                     {{L"-?"}, ShowAction::PrintUsage, std::nullopt, std::nullopt},
                     {{}, ShowAction::UsageError, std::nullopt, std::nullopt},
                     {{L"show"}, ShowAction::UsageError, std::nullopt, std::nullopt},
                     {{L"show", L"-1"}, ShowAction::UsageError, std::nullopt, std::nullopt},
                     {{L"show", L"0:1"}, ShowAction::UsageError, std::nullopt, std::nullopt},
                     {{L"show", L"1:x"}, ShowAction::UsageError, std::nullopt, std::nullopt},
                     {{L"show", L"-2:-1"}, ShowAction::UsageError, std::nullopt, std::nullopt},
                     {{L"show", L"-1:-1", L"now"}, ShowAction::UsageError, std::nullopt, std::nullopt},
                     {{L"format", L"c:"}, ShowAction::UsageError, std::nullopt, std::nullopt},
                     {{L"/?", L"show"}, ShowAction::UsageError, std::nullopt, std::nullopt},
                 });
}

TEST(ShowCommand, ShowDriveRunsWithoutArgumentsOrShowsHelp) {
  // No arguments means every disk here, where PECMD reports a usage error for the same input. Help
  // must stand alone, so asking twice is an error.
  expectCommands(parseShowDriveArguments,
                 {
                     {{}, ShowAction::AssignLetters, std::nullopt, std::nullopt},
                     {{L"/?"}, ShowAction::PrintUsage, std::nullopt, std::nullopt},
                     {{L"/H"}, ShowAction::PrintUsage, std::nullopt, std::nullopt},
                     {{L"--help"}, ShowAction::PrintUsage, std::nullopt, std::nullopt},
                     {{L"/x"}, ShowAction::UsageError, std::nullopt, std::nullopt},
                     {{L"/?", L"/?"}, ShowAction::UsageError, std::nullopt, std::nullopt},
                 });
}

}  // namespace
}  // namespace starsail::tools
