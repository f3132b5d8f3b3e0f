/*
 * Takes a downloaded image from its path to the reinstall routine, collecting what each stage
 * learns in one ModernHandOver. The description is read first, then the edition chosen, the
 * machine's facts obtained and the checks made, since later stages use the fields filled before
 * them. A stop at any stage returns false before the routine is called. The routine sits in a
 * replaceable slot whose default only logs and shows a notice.
 */
#include "modern/modern_handover.h"

#include <cctype>

#include "modern/edition_choice.h"
#include "modern/edition_dialog.h"
#include "modern/image_file.h"
#include "platform/disks.h"
#include "platform/kit/message_box.h"
#include "platform/log.h"
#include "platform/machine_facts.h"

namespace starsail {

namespace {

// A function-local static is built on first use, so the slot can be set at any point of start-up.
// The setter assigns through the returned reference.
ModernReinstall& reinstallRoutine() {
  // Until the modern reinstall is built in, a checked image ends here, said plainly.
  static ModernReinstall routine = [](const ModernHandOver& h) {
    logLine("modern image " + h.imagePath + " edition " + std::to_string(h.editionIndex) +
            " checked; this build has no modern reinstall");
    kit::showNotice("安装前检查已通过：\r\n" + h.preflight.listText() + "\r\n\r\n此版本还不能安装WIM/ESD镜像。");
  };
  return routine;
}

ModernFacts currentFacts(char targetDrive) {
  if (auto facts = latestModernFacts()) return *facts;
  ModernFacts facts = gatherModernFacts(targetDrive);
  rememberModernFacts(facts);
  return facts;
}

}  // namespace

void setModernReinstall(ModernReinstall routine) { reinstallRoutine() = std::move(routine); }

bool handOverModernImage(std::string_view imagePath, char targetDrive, std::string_view activePartition,
                         std::string_view imageSha256, std::string_view note) {
  targetDrive = char(std::toupper(static_cast<unsigned char>(targetDrive)));
  const wim::WimReading reading = readImageDescription(imagePath);
  if (!reading.ok()) {
    kit::showNotice(reading.refusal.message + "\r\n" + std::string(imagePath));
    return false;
  }
  ModernHandOver h;
  h.imagePath = std::string(imagePath);
  h.description = *reading.description;
  h.activePartition = std::string(activePartition);
  h.imageSha256 = std::string(imageSha256);
  h.confirmationNote = std::string(note);
  const std::string running = windowsEditionId();
  const std::optional<int> chosen = askEdition(h.description, preselectedEdition(h.description, running));
  if (!chosen) return false;
  // Must be set before h.edition() is called below, which looks the image up by this index and
  // dereferences the result.
  h.editionIndex = *chosen;
  h.facts = currentFacts(targetDrive);
  // Free space that cannot be read counts as 0 bytes, so the space check refuses instead of
  // passing on a guess.
  h.target = {h.imagePath, targetDrive, freeSpaceBytes(targetDrive).value_or(0)};
  h.preflight = checkModernImage(h.facts, h.edition(), h.target);
  logLine("checks of edition " + std::to_string(h.editionIndex) + ":\r\n" + h.preflight.listText());
  if (!h.preflight.passed()) {
    kit::MessageBoxRequest box;
    box.title = "温馨提示";
    box.text = "不能安装所选的系统版本：\r\n" + h.preflight.refusal() + "\r\n\r\n已检查：\r\n" + h.preflight.listText();
    box.buttons = {"我知道了"};
    box.kind = kit::BoxKind::warning;
    kit::messageBox(box);
    return false;
  }
  reinstallRoutine()(h);
  // True means the routine was called; it returns nothing, so its own outcome is not known here.
  return true;
}

}  // namespace starsail
