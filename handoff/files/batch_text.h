// The Ghost command lines of the hand-off: the batch text the DOS side runs (dos.txt), and the
// command of the live restore under Windows. References are Ghost partition references ("1:2").
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// "@ECHO OFF", CR LF, and the Ghost command that loads the image onto the target partition;
// no line end after the command. "-noide" follows "Ghost.exe" unless diskInterface is "IDE".
std::string restoreBatchText(std::string_view imageRef, std::string_view imagePathAfterDrive,
                             std::string_view targetRef, std::string_view diskInterface);

// The same for a dump of the source partition into the image, compressed at level "1" or "9".
std::string backupBatchText(std::string_view sourceRef, std::string_view imageRef,
                            std::string_view imagePathAfterDrive, std::string_view compressionLevel,
                            std::string_view diskInterface);

// The Ghost for Windows command that restores the image (full path) at once.
std::string liveRestoreCommand(std::string_view imagePath, std::string_view targetRef);

}  // namespace starsail
