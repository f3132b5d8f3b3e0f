#include "backup/partition_rows.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "platform/disks.h"
#include "util/regex_object.h"
#include "util/size_text.h"
#include "util/text_between.h"

namespace starsail {

std::string driveTypeText(int typeCode) {
  switch (typeCode) {
    case 1: return "移动磁盘";
    case 2: return "本地磁盘";
    case 3: return "网络磁盘";
    case 4: return "CD-ROM";
    default: return {};
  }
}

std::optional<std::uint64_t> probeSizeBytes(std::string_view text) {
  static constexpr std::string_view units[] = {"B", "KB", "MB", "GB", "TB", "PB"};
  // The probe prints one decimal; three are kept, so that the remainder times a unit of up to
  // 2^50 bytes stays inside 64 bits (no 128-bit integers on every compiler we build with).
  constexpr unsigned keptFractionDigits = 3;
  std::uint64_t whole = 0, fraction = 0, scale = 1;
  bool point = false, any = false;
  size_t i = 0;
  for (; i < text.size() && ((text[i] >= '0' && text[i] <= '9') || (text[i] == '.' && !point)); ++i) {
    if (text[i] == '.') {
      point = true;
      continue;
    }
    any = true;
    const unsigned digit = unsigned(text[i] - '0');
    if (!point) {
      if (whole > (UINT64_MAX - 9) / 10) return std::nullopt;
      whole = whole * 10 + digit;
    } else if (scale < 1000) {
      static_assert(keptFractionDigits == 3);
      fraction = fraction * 10 + digit;
      scale *= 10;
    }
  }
  if (!any) return std::nullopt;
  const std::string_view unit = text.substr(i);
  for (size_t power = 0; power < std::size(units); ++power) {
    if (unit != units[power]) continue;
    const std::uint64_t unitBytes = std::uint64_t(1) << (10 * power);
    std::uint64_t bytes = 0;
    if (__builtin_mul_overflow(whole, unitBytes, &bytes)) return std::nullopt;
    if (__builtin_add_overflow(bytes, fraction * unitBytes / scale, &bytes)) return std::nullopt;
    return bytes;
  }
  return std::nullopt;
}

std::string trimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

std::vector<PartitionRow> partitionRows(std::string_view probeOutput) {
  std::vector<PartitionRow> rows;
  RegexObject lines;
  if (!lines.execute("[0-9]\\.[0-9]: .*", probeOutput)) return rows;
  for (int i = 1; i <= lines.matchCount(); ++i) {
    const std::string m = lines.matchText(i);
    PartitionRow row;
    row.letter = textBetween(m, "B) [", ":\\]", 1, true);
    row.id = textBetween(m, "", ": (");
    row.label = textBetween(m, "l:[", "]", 1, true);
    // The probe prints sizes in powers of 1,024 and the free space comes from the volume: both
    // are shown in the program's one unit (sizeText), and a volume never has more free space than
    // its partition holds (the probe rounds, a file system may report space it never offers).
    const std::string probeSize = trimBlanks(textBetween(m, ": (", "B)", 1, true)) + "B";
    const std::optional<std::uint64_t> sizeBytes = probeSizeBytes(probeSize);
    row.size = sizeBytes ? gigabyteText(*sizeBytes) : probeSize;
    row.active = m.find("Active Volume ") != std::string::npos;
    if (row.letter.size() == 1) {
      row.typeText = driveTypeText(driveTypeCode(row.letter[0]));
      if (auto free = freeSpaceBytes(row.letter[0])) row.freeSpace = gigabyteText(sizeBytes ? std::min(*free, *sizeBytes) : *free);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace starsail
