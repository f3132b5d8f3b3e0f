// The lines of "omnifs32 info", and that the program's readers get back from them exactly the
// facts they were made from.
#include <gtest/gtest.h>

#include "probe_readers.h"
#include "tools/probe/anchor_safe_text.h"
#include "tools/probe/probe_lines.h"
#include "tools/win/console_text.h"

namespace starsail::tools {
namespace {

using test::PartitionRow;

// Binary units, although the lines print them as MB and GB.
constexpr std::uint64_t MiB = 1024 * 1024, GiB = MiB * 1024;

// A letter of 0 means the partition has none. Only a lettered partition gets free space, always a
// quarter of its size, so 60 GiB shows as "free 15.0GB".
ProbePartition partition(unsigned number, std::uint64_t size, wchar_t letter, bool active, std::wstring label,
                         std::wstring fileSystem = L"NTFS", PartitionKind kind = PartitionKind::Primary) {
  ProbePartition p;
  p.number = number;
  p.sizeBytes = size;
  p.letter = letter;
  p.active = active;
  p.label = std::move(label);
  p.fileSystem = std::move(fileSystem);
  p.kind = kind;
  if (letter) p.freeBytes = size / 4;
  return p;
}

// The size is always 500 GiB; cases that need another size, or none, fill in a ProbeDisk directly.
ProbeDisk disk(unsigned number, int bus, std::vector<ProbePartition> partitions, PartitionStyle style = PartitionStyle::Mbr) {
  return {number, bus, 500 * GiB, style, std::move(partitions)};
}

// Bus types as Windows numbers them in STORAGE_BUS_TYPE. An ATA disk is printed as IDE, the word
// the readers look for.
constexpr int ata = 3, sata = 0x0B, usb = 7, nvme = 0x11;

TEST(ProbeLines, DiskLineNamesNumberInterfaceSizeAndStyle) {
  struct Case {
    ProbeDisk disk;
    const wchar_t* line;
  };
  // Unknown facts shorten the line: a missing size drops its parentheses and an unknown style
  // drops the last word, while an unknown bus still prints UNKNOWN.
  const Case cases[] = {
      {disk(1, sata, {}), L"DISK: 1 SATA (500.0GB) MBR"},
      {disk(2, usb, {}, PartitionStyle::Gpt), L"DISK: 2 USB (500.0GB) GPT"},
      {{3, std::nullopt, std::nullopt, PartitionStyle::Unknown, {}}, L"DISK: 3 UNKNOWN"},
      {{1, ata, 16 * GiB, PartitionStyle::Raw, {}}, L"DISK: 1 IDE (16.0GB) RAW"},
  };
  for (const Case& c : cases) EXPECT_EQ(diskLine(c.disk), c.line);
}

TEST(ProbeLines, PartitionLineCarriesLetterOnlyWhenThereIsOne) {
  struct Case {
    ProbePartition partition;
    const wchar_t* line;
  };
  // The number before the dot is the disk passed to partitionLine. The label's brackets are
  // printed even when it is empty, so the "l:[" marker is always there to find, and an empty file
  // system reads as Unknown.
  const Case cases[] = {
      {partition(1, 100 * MiB, 0, true, L"系统保留"), L"1.1: (100.0MB) Primary NTFS Active Volume l:[系统保留]"},
      {partition(2, 60 * GiB, L'C', false, L"Windows"), L"1.2: (60.0GB) [C:\\] Primary NTFS l:[Windows] free 15.0GB"},
      {partition(5, 8 * GiB, L'E', false, L"", L"FAT32", PartitionKind::Logical),
       L"1.5: (8.0GB) [E:\\] Logical FAT32 l:[] free 2.0GB"},
      {partition(3, 512 * MiB, 0, false, L"", L"", PartitionKind::Gpt), L"1.3: (512.0MB) GPT Unknown l:[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(partitionLine(1, c.partition), c.line);
}

TEST(ProbeLines, ReportEndsEveryLineWithCrLfAndIsEmptyWithoutDisks) {
  EXPECT_EQ(probeReport({}), L"");
  EXPECT_EQ(probeReport({disk(1, sata, {partition(1, 60 * GiB, L'C', true, L"")})}),
            L"DISK: 1 SATA (500.0GB) MBR\r\n1.1: (60.0GB) [C:\\] Primary NTFS Active Volume l:[] free 15.0GB\r\n");
}

// Four Chinese characters become eight bytes, two each; UTF-8 would take twelve.
TEST(ProbeLines, ChineseLabelLeavesAsCodePage936Bytes) {
  std::string bytes = codePage936Bytes(partitionLine(1, partition(1, 100 * MiB, 0, true, L"系统保留")));
  EXPECT_EQ(bytes, "1.1: (100.0MB) Primary NTFS Active Volume l:[\xCF\xB5\xCD\xB3\xB1\xA3\xC1\xF4]");
}

TEST(AnchorSafeText, KeepsTextButTheMarkersTheReadersLookFor) {
  struct Case {
    const wchar_t* label;
    const wchar_t* shown;
  };
  // Replacing a marker's first letter with its full-width form is enough to break the search while
  // the label stays readable. The letter keeps its case: "inactive" gets a small full-width a.
  // "disk 1" stays as it is because the marker includes the colon. Tab, CR and LF each turn into
  // one blank, since a line break in a label would split the partition's line in two.
  const Case cases[] = {
      {L"Data", L"Data"},
      {L"系统", L"系统"},
      {L"a[b]c", L"a\uFF3Bb\uFF3Dc"},
      {L"Active", L"\uFF21ctive"},
      {L"reACTIVEd inactive", L"re\uFF21CTIVEd in\uFF41ctive"},
      {L"act", L"act"},
      {L"Disk: 1", L"\uFF24isk: 1"},
      {L"disk 1", L"disk 1"},
      {L"x\ty\r\n", L"x y  "},
  };
  for (const Case& c : cases) EXPECT_EQ(anchorSafeText(c.label), c.shown);
}

// What the program must learn from one machine's report.
struct Machine {
  const char* name;
  std::vector<ProbeDisk> disks;
  const wchar_t* interface;
  // The drive of the first active partition on disk 1. It is ":" when that partition has no
  // letter, and empty when no partition of disk 1 is active, even if another disk has one.
  const wchar_t* activeDrive;
  std::vector<PartitionRow> rows;
};

TEST(ProbeLines, ProgramReadsBackTheFactsOfEachMachine) {
  // The last machine's labels would mislead the readers if printed unchanged. The first would be
  // cut off after "x", and the second would mark its partition active and turn the interface into
  // IDE.
  const Machine machines[] = {
      {"SATA disk booting from a letterless reserved partition",
       {disk(1, sata,
             {partition(1, 100 * MiB, 0, true, L"系统保留"), partition(2, 60 * GiB, L'C', false, L"系统"),
              partition(5, 200 * GiB, L'D', false, L"数据", L"NTFS", PartitionKind::Logical)})},
       L"SATA",
       L":",  // the program's rule: an active line without a letter gives ":"
       {{L"", L"1.1", L"系统保留", L"100.0MB", true},
        {L"C", L"1.2", L"系统", L"60.0GB", false},
        {L"D", L"1.5", L"数据", L"200.0GB", false}}},
      {"IDE disk and a USB disk that also has an active partition",
       {disk(1, ata, {partition(1, 40 * GiB, L'C', true, L"")}),
        disk(2, usb, {partition(1, 16 * GiB, L'F', true, L"U盘")})},
       L"IDE",
       L"C:",
       {{L"C", L"1.1", L"", L"40.0GB", true}, {L"F", L"2.1", L"U盘", L"16.0GB", true}}},
      {"only the second disk is active",
       {disk(1, nvme, {partition(1, 100 * GiB, L'D', false, L"")}, PartitionStyle::Gpt),
        disk(2, ata, {partition(1, 40 * GiB, L'C', true, L"")})},
       L"SATA",  // the second disk being IDE does not make the first one IDE
       L"",
       {{L"D", L"1.1", L"", L"100.0GB", false}, {L"C", L"2.1", L"", L"40.0GB", true}}},
      {"labels that look like markers",
       {disk(1, sata,
             {partition(1, 60 * GiB, L'C', true, L"x] [Q:\\]"),
              partition(2, 20 * GiB, 0, false, L"Active Volume [Z:\\] DISK: 1 IDE")})},
       L"SATA",
       L"C:",
       {{L"C", L"1.1", L"x\uFF3D \uFF3BQ:\\\uFF3D", L"60.0GB", true},
        {L"", L"1.2", L"\uFF21ctive Volume \uFF3BZ:\\\uFF3D \uFF24ISK: 1 IDE", L"20.0GB", false}}},
  };

  for (const Machine& machine : machines) {
    SCOPED_TRACE(machine.name);
    // Takes the same way as real output, through code page 936 and back. The full-width
    // replacements must survive that trip too, as the last machine's expected labels contain them.
    std::wstring output = test::decodeCodePage936(codePage936Bytes(probeReport(machine.disks)));
    EXPECT_EQ(test::diskInterface(output), machine.interface);
    EXPECT_EQ(test::activePartition(output), machine.activeDrive);
    std::vector<PartitionRow> rows = test::partitionRows(output);
    // The row counts must agree before rows are compared by index.
    ASSERT_EQ(rows.size(), machine.rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(rows[i].letter, machine.rows[i].letter);
      EXPECT_EQ(rows[i].id, machine.rows[i].id);
      EXPECT_EQ(rows[i].label, machine.rows[i].label);
      EXPECT_EQ(rows[i].size, machine.rows[i].size);
      EXPECT_EQ(rows[i].active, machine.rows[i].active);
    }
  }
}

}  // namespace
}  // namespace starsail::tools
