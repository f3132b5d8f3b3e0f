// The backup: a DOS hand-off whose Ghost command dumps a partition into an image file, staged
// through the same checked steps as the reinstall, then the restart.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "handoff/step_result.h"

namespace starsail {

inline constexpr std::string_view backupLocationRefused =
    "只可备份到本地磁盘，且备份磁盘镜像不可存放在当前磁盘，否则可能备份失败，请选择其它磁盘存放镜像文件。";
inline constexpr std::string_view backupPathUnreadable =
    "备份路径中含有DOS环境无法识别的字符，请改用由英文字母、数字组成的路径后重试！";

// The refusal when the image's drive has less room than the source uses, with both figures.
std::string backupSpaceShort(std::uint64_t neededBytes, std::uint64_t freeBytes);

// bootPartition: the active partition "C:" or empty (then the system drive); systemDrive "C:";
// sourceDrive: the partition to back up ("D:"); imagePath: where Ghost writes the image;
// diskInterface "IDE" or "SATA"; compressionLevel "1" or "9"; bootModule 1 or 2. Every check is
// made before anything is written but the image's folder; a stop is shown and logged. On
// success the machine is asked to restart.
StepResult backupPartition(std::string bootPartition, std::string systemDrive, std::string sourceDrive,
                           std::string imagePath, std::string_view diskInterface, std::string_view compressionLevel,
                           int bootModule);

// The checks of where the image goes, without the hand-off's: a fixed drive other than the
// source, a path the DOS side reads (code page 936 holds it exactly, no hanzi), and room for
// the source's used space. Writes nothing.
StepResult checkBackupTarget(const std::string& sourceDrive, const std::string& imagePath);

}  // namespace starsail
