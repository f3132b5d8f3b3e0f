#include "handoff/files/handoff_files.h"

#include "handoff/preflight/payload_gate.h"
#include "handoff/files/verified_write.h"
#include "handoff/notice.h"
#include "handoff/image/dos_path.h"
#include "platform/files.h"
#include "util/codepage.h"

namespace starsail {

// A loader without its image, or an image without its batch file, would boot into a DOS side
// that cannot do its work and restart into it again; so every file counts, not only the loader.
StepResult writeHandOffFiles(const std::string& bootPartition, std::string_view batchText) {
  const std::string loader = bootPartition + "\\smldr", image = bootPartition + "\\smdos.ima",
                    batch = bootPartition + "\\dos.txt";
  // Reading the converted bytes back would not show a character lost in the conversion.
  if (!dosCanRead(batchText))
    return StepResult::refused(notice::imagePathNotForDos, "batch text not in code page 936: " + std::string(batchText));
  if (!writePayloadVerified("smldr", loader)) return StepResult::refused(notice::writeFailed, "cannot write " + loader);
  if (!writePayloadVerified("smdos.ima", image)) return StepResult::refused(notice::writeFailed, "cannot write " + image);
  if (!writeVerified(batch, toCodePage936(batchText)))
    return StepResult::refused(notice::writeFailed, "cannot write " + batch);
  return StepResult::done("wrote " + loader + ", " + image + " and " + batch + ": " + std::string(batchText));
}

bool removeHandOffFiles(const std::string& bootPartition) {
  bool gone = true;
  for (const char* name : {"\\smldr", "\\smdos.ima", "\\dos.txt"}) {
    const std::string path = bootPartition + name;
    if (!pathExists(path)) continue;
    clearReplaceBlockingAttributes(path);
    removeFile(path);
    gone = gone && !pathExists(path);
  }
  return gone;
}

}  // namespace starsail
