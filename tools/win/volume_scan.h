// The machine's volumes and drive letters.
#pragma once
#include <string>
#include <vector>

#include "tools/probe/disk_facts.h"

namespace starsail::tools {

// Every volume Windows' mount manager lists, with its drive letter (attachLetters), plus one
// entry for each drive letter on a disk that no listed volume took, so that a system where the
// volume list is not available still shows its lettered partitions.
std::vector<VolumeFacts> scanVolumes();

// The letters in use and the DOS device each one names (QueryDosDevice), "\Device\..." form.
// Letters that name a folder (subst) or a network share are left out.
std::vector<LetterFacts> scanDriveLetters();

// The NT device path behind a DOS device name such as "C:" or "Volume{...}"; empty when none.
std::wstring dosDeviceTarget(const std::wstring& name);

}  // namespace starsail::tools
