// The rows of the partition list, read from the disk probe's output (decoded to UTF-8): one row
// per partition line "<disk>.<partition>: (<size>B) [<letter>:\] ... l:[<label>] ...".
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace starsail {

struct PartitionRow {
  std::string letter;     // the drive letter alone ("C"), empty for a partition without one
  std::string id;         // disk and partition joined by a point ("1.2")
  std::string typeText;   // "移动磁盘", "本地磁盘", "网络磁盘", "CD-ROM" or empty
  std::string label;      // the volume label
  std::string size;       // the probe's size in the program's one unit, sizeText ("62.91GB" for the probe's "60.0GB")
  std::string freeSpace;  // "52.43GB", never above the size; empty without a letter or when it cannot be read
  bool active = false;    // the line says "Active Volume "
};

// Every partition line of the output, in its order. The type and the free space are asked of
// the machine for each letter.
std::vector<PartitionRow> partitionRows(std::string_view probeOutput);

// The text of a drive type code for the type column.
std::string driveTypeText(int typeCode);

// The bytes of a size as the probe prints it, blanks removed: a decimal number and a unit of
// powers of 1,024 ("60.0GB", "100.0MB", "512B"); nothing for any other text.
std::optional<std::uint64_t> probeSizeBytes(std::string_view text);

// PathRemoveBlanks: the text without its leading and trailing blanks.
std::string trimBlanks(std::string_view text);

}  // namespace starsail
