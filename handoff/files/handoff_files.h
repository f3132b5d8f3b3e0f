// The hand-off files at the root of the boot partition: the loader smldr, the DOS image
// smdos.ima and the batch file dos.txt that the DOS side runs.
#pragma once
#include "handoff/step_result.h"
#include <string>
#include <string_view>

namespace starsail {

// Writes the three files to bootPartition ("C:"), the batch text in code page 936. Each file
// must read back as written; stopped as soon as one does not (nothing after the loader is
// written when the loader fails). A batch text that code page 936 cannot hold exactly is
// refused before anything is written.
StepResult writeHandOffFiles(const std::string& bootPartition, std::string_view batchText);

// Deletes the three files from bootPartition, whatever their attributes: a loader left behind
// would start a DOS side with nothing to do, and the DOS side takes the batch file of the last
// drive that has one. True when none of them is there any more.
bool removeHandOffFiles(const std::string& bootPartition);

}  // namespace starsail
