// The step every reinstall and every restore ends in: restore a Ghost image onto a drive, at
// once with Ghost for Windows when the drive is not the running system's, otherwise through the
// DOS hand-off and a restart.
#pragma once
#include "handoff/step_result.h"
#include <string>
#include <string_view>

namespace starsail {

// bootPartition: the active partition "C:" or empty; systemDrive: the running system's drive
// "C:"; targetDrive: the drive to restore onto ("D", "D:" or "D:\"); imagePath: the image's full
// path; diskInterface: "IDE" or "SATA"; bootModule: 1 or 2. The drive texts are normalised in
// place, bootPartition may become systemDrive, and imagePath names the copy when the image had
// to be copied. `confirmationNote`, when given, is added to the reinstall's confirmation (an
// image that could not be checked). On success the machine is asked to restart; a stop has been
// shown and logged.
StepResult restoreImage(std::string& bootPartition, std::string& systemDrive, std::string& targetDrive,
                  std::string& imagePath, std::string_view diskInterface, int bootModule,
                  std::string_view confirmationNote = {});

}  // namespace starsail
