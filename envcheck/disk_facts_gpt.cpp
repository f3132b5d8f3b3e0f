// The GPT test: a GPT disk carries the header signature at the start of its second sector.
#include "state/app_state.h"
#include "envcheck/disk_facts.h"
#include "platform/disks.h"

namespace starsail {

int isGptDisk(int diskIndex) {
  constexpr std::uint64_t secondSector = 512;
  constexpr std::size_t sectorSize = 512;
  const auto sector = readDiskBytes(diskIndex, secondSector, sectorSize);
  if (!sector) return -1;
  appState().gptProbeSector = *sector;
  return sector->starts_with("EFI PART") ? 1 : 0;
}

}  // namespace starsail
