// The hand-off files at the root of the boot partition: the loader smldr, the DOS image
// smdos.ima and the batch file dos.txt that the DOS side runs.
#pragma once
#include "handoff/step_result.h"
#include <string>
#include <string_view>

namespace starsail {

// Writes the three files to bootPartition ("C:"), the batch text in code page 936. Each file
// must read back as written; stopped as soon as one does not (nothing after the loader is
// written when the loader fails).
StepResult writeHandOffFiles(const std::string& bootPartition, std::string_view batchText);

}  // namespace starsail
