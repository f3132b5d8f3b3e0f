#include "handoff/files/handoff_files.h"

#include "handoff/preflight/payload_gate.h"
#include "handoff/files/verified_write.h"
#include "handoff/notice.h"
#include "util/codepage.h"

namespace starsail {

// A loader without its image, or an image without its batch file, would boot into a DOS side
// that cannot do its work and restart into it again; so every file counts, not only the loader.
StepResult writeHandOffFiles(const std::string& bootPartition, std::string_view batchText) {
  const std::string loader = bootPartition + "\\smldr", image = bootPartition + "\\smdos.ima",
                    batch = bootPartition + "\\dos.txt";
  if (!writePayloadVerified("smldr", loader)) return StepResult::refused(notice::writeFailed, "cannot write " + loader);
  if (!writePayloadVerified("smdos.ima", image)) return StepResult::refused(notice::writeFailed, "cannot write " + image);
  if (!writeVerified(batch, toCodePage936(batchText)))
    return StepResult::refused(notice::writeFailed, "cannot write " + batch);
  return StepResult::done("wrote " + loader + ", " + image + " and " + batch + ": " + std::string(batchText));
}

}  // namespace starsail
