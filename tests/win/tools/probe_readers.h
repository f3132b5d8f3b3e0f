// How the program reads "omnifs32 info", rule for rule, so the tests can check that our output
// reads back as the facts it was made from: the output is decoded from code page 936 and every
// pattern is searched on single lines, letter case ignored.
#pragma once
#include <string>
#include <vector>

namespace starsail::tools::test {

struct PartitionRow {
  std::wstring letter;  // the drive letter alone, empty when the partition has none
  std::wstring id;      // "1.2"
  std::wstring label;
  std::wstring size;    // as the partition list shows it: "60.0GB"
  bool active = false;  // "Active Volume " on the line
};

std::wstring decodeCodePage936(const std::string& bytes);

// "IDE" when a line matches "DISK: 1.*IDE.*", else "SATA".
std::wstring diskInterface(const std::wstring& output);

// The drive of the first line matching "1\.[0-9]:.*Active.*", cut between ") [" and ":\]",
// plus ":"; empty when no line matches.
std::wstring activePartition(const std::wstring& output);

// One row per match of "[0-9]\.[0-9]: .*", its fields cut by their markers.
std::vector<PartitionRow> partitionRows(const std::wstring& output);

}  // namespace starsail::tools::test
