#include "handoff/hand_off_files.h"

#include "handoff/payload_gate.h"
#include "handoff/verified_write.h"
#include "util/codepage.h"

namespace starsail {

// A loader without its image, or an image without its batch file, would boot into a DOS side
// that cannot do its work and restart into it again; so every file counts, not only the loader.
bool writeHandOffFiles(const std::string& bootPartition, std::string_view batchText) {
  return writePayloadVerified("smldr", bootPartition + "\\smldr") &&
         writePayloadVerified("smdos.ima", bootPartition + "\\smdos.ima") &&
         writeVerified(bootPartition + "\\dos.txt", toCodePage936(batchText));
}

}  // namespace starsail
