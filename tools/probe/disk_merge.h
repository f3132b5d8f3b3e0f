// Puts together what the disks, the volumes and the drive letters each tell about the machine.
#pragma once
#include <vector>

#include "tools/probe/disk_facts.h"

namespace starsail::tools {

// Gives each volume the first drive letter (in letter order) whose device is the volume's own,
// matched by device path or by disk and partition; a letter Windows' mount manager does not know
// of, such as one defined with DefineDosDevice, is found this way too. A volume no letter points
// at keeps the drive root among its mount paths, if any. Returns the letters no volume took.
std::vector<LetterFacts> attachLetters(std::vector<VolumeFacts>& volumes, const std::vector<LetterFacts>& letters);

// The disks of the report, in disk order. The partitions come from each disk's table; a volume
// on a disk or partition the tables do not show (a disk whose layout cannot be read) adds it,
// sized by the volume. Volumes fill in letter, label, file system and free space. Volumes that
// lie on no single partition are left out.
std::vector<ProbeDisk> mergeDiskFacts(const std::vector<DiskLayout>& layouts, const std::vector<VolumeFacts>& volumes);

}  // namespace starsail::tools
