/*
 * Assembles Ghost command lines by plain appending: the two batch texts share their start and
 * closing switches, while the live command carries its own set. Nothing is escaped or checked
 * here, so callers pass paths already fit for use.
 */
#include "handoff/files/batch_text.h"

namespace starsail {
namespace {

// The leading space parts these switches from the partition reference or level appended just
// before them.
constexpr std::string_view switchesAfterClone = " -fro -crcignore -ntc- -ntexact -sure -fx -nousb";

std::string ghostStart(std::string_view diskInterface) {
  return diskInterface == "IDE" ? "@ECHO OFF\r\nGhost.exe " : "@ECHO OFF\r\nGhost.exe -noide ";
}

}  // namespace

// With image reference 1:2, path \a.gho and target 1:1 the command holds
// -clone,mode=pload,src="1:2:\a.gho":1,dst=1:1.
std::string restoreBatchText(std::string_view imageRef, std::string_view imagePathAfterDrive,
                             std::string_view targetRef, std::string_view diskInterface) {
  std::string text = ghostStart(diskInterface) + "-clone,mode=pload,src=\"";
  text.append(imageRef).append(":").append(imagePathAfterDrive).append("\":1,dst=").append(targetRef);
  text.append(switchesAfterClone);
  return text;
}

std::string backupBatchText(std::string_view sourceRef, std::string_view imageRef,
                            std::string_view imagePathAfterDrive, std::string_view compressionLevel,
                            std::string_view diskInterface) {
  std::string text = ghostStart(diskInterface) + "-clone,mode=pdump,src=";
  text.append(sourceRef).append(",dst=\"").append(imageRef).append(":").append(imagePathAfterDrive);
  // The level joins its switch without a space, so "9" gives -z9.
  text.append("\" -z").append(compressionLevel).append(switchesAfterClone);
  return text;
}

std::string liveRestoreCommand(std::string_view imagePath, std::string_view targetRef) {
  std::string command = "ghost32.exe -clone,mode=pload,src=\"";
  command.append(imagePath).append("\":1,dst=").append(targetRef);
  command.append(" -fro -crcignore -ntc- -ntexact -sure -fx  -batch -fmount");
  return command;
}

}  // namespace starsail
