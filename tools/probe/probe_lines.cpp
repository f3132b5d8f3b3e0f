/*
 * Turns collected disk facts into report text without touching any device. probeReport walks the
 * disks in the order given, takes one line from diskLine and then one per partition from
 * partitionLine. It adds the CR LF itself, so both line builders return bare lines. A missing fact
 * is either left out or replaced by a word, and text that came from a volume goes through
 * anchorSafeText before it is joined in.
 */
#include "tools/probe/probe_lines.h"

#include "tools/probe/anchor_safe_text.h"
#include "tools/probe/bus_name.h"
#include "tools/probe/size_text.h"

namespace starsail::tools {
namespace {

const wchar_t* styleWord(PartitionStyle style) {
  switch (style) {
    case PartitionStyle::Mbr: return L"MBR";
    case PartitionStyle::Gpt: return L"GPT";
    case PartitionStyle::Raw: return L"RAW";
    case PartitionStyle::Unknown: break;
  }
  // Null makes diskLine leave the style out, while kindWord has a word for the unknown case; test
  // the pointer before appending it.
  return nullptr;
}

const wchar_t* kindWord(PartitionKind kind) {
  switch (kind) {
    case PartitionKind::Primary: return L"Primary";
    case PartitionKind::Logical: return L"Logical";
    case PartitionKind::Gpt: return L"GPT";
    case PartitionKind::Unknown: break;
  }
  return L"Unknown";
}

}  // namespace

std::wstring diskLine(const ProbeDisk& disk) {
  std::wstring line = L"DISK: " + std::to_wstring(disk.number) + L" " + busName(disk.busType);
  if (disk.sizeBytes) line += L" (" + sizeText(*disk.sizeBytes) + L")";
  if (const wchar_t* style = styleWord(disk.style)) line += std::wstring(L" ") + style;
  return line;
}

std::wstring partitionLine(unsigned diskNumber, const ProbePartition& partition) {
  std::wstring line = std::to_wstring(diskNumber) + L"." + std::to_wstring(partition.number) + L": (" +
                      sizeText(partition.sizeBytes) + L") ";
  if (partition.letter) line += std::wstring(L"[") + partition.letter + L":\\] ";
  line += kindWord(partition.kind);
  line += L" ";
  line += partition.fileSystem.empty() ? L"Unknown" : anchorSafeText(partition.fileSystem);
  if (partition.active) line += L" Active Volume";
  line += L" l:[" + anchorSafeText(partition.label) + L"]";
  // Free space needs the letter as well as the value, so a letterless volume shows none even when
  // freeBytes is filled in.
  if (partition.letter && partition.freeBytes) line += L" free " + sizeText(*partition.freeBytes);
  return line;
}

std::wstring probeReport(const std::vector<ProbeDisk>& disks) {
  std::wstring report;
  for (const ProbeDisk& disk : disks) {
    report += diskLine(disk) + L"\r\n";
    for (const ProbePartition& partition : disk.partitions) {
      report += partitionLine(disk.number, partition) + L"\r\n";
    }
  }
  return report;
}

}  // namespace starsail::tools
