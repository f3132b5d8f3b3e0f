// The texts the modern reinstall's staging and its aftermath show.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace starsail::modern_notice {

inline constexpr std::string_view noAgent =
    "当前版本未包含恢复环境中运行的安装程序（StarSailAgent.exe），无法安装WIM/ESD镜像！";
inline constexpr std::string_view arm64 = "暂不支持在ARM64处理器的电脑上安装WIM/ESD镜像。";
inline constexpr std::string_view unknownArchitecture = "无法确认本机的处理器架构，不能安装WIM/ESD镜像，请重新进行环境检测后重试！";
// The way out offered here is to enable recovery, which gives the run a local winre.wim to copy.
// It also mentions the PE image, so it fits when neither source is available.
inline constexpr std::string_view noRecoveryImage =
    "本机的Windows恢复环境未启用或已被删除，且没有可用的PE镜像，无法安装WIM/ESD镜像。\r\n"
    "请以管理员身份打开命令提示符，运行 reagentc /enable 启用恢复环境后重试！";
// Unlike noRecoveryImage, this speaks of an image that exists but cannot be read. Disabling and
// enabling again makes Windows set the recovery image up anew.
inline constexpr std::string_view recoveryImageUnreadable =
    "无法读取本机的Windows恢复环境镜像（winre.wim），无法安装WIM/ESD镜像。\r\n"
    "请以管理员身份运行 reagentc /info 检查恢复环境，必要时运行 reagentc /disable 后再运行 reagentc /enable，然后重试！";
inline constexpr std::string_view peImageFailed = "PE镜像下载失败，请检查网络后重试！";
inline constexpr std::string_view peImageDigestWrong = "PE镜像校验失败，文件可能已损坏，不能用于安装系统，请稍后重试！";
// This text does not advise a retry as the other two PE notices do: without a digest from the
// server there is nothing to compare the image with.
inline constexpr std::string_view peImageDigestMissing =
    "服务器没有提供PE镜像的有效校验值，无法确认PE镜像是否完好，不能用于安装系统！";
inline constexpr std::string_view bootSdiMissing = "未找到当前系统的 boot.sdi 文件，无法创建恢复环境的启动项！";
// copyBootImage uses this for a failed copy and also for a copy whose size or digest differs; the
// step's detail names the file.
inline constexpr std::string_view copyFailed = "恢复环境镜像复制失败，请检查镜像所在分区的剩余空间后重试！";
// The text tells the user that all changes have been undone, so it is true once the take-back has
// run without a failure. The same holds for bitLockerFailed.
inline constexpr std::string_view dismFailed =
    "无法把安装程序加入恢复环境镜像（DISM 执行失败），已撤销所有更改，请关闭安全软件后重试！";
inline constexpr std::string_view bitLockerFailed =
    "无法暂停系统盘的BitLocker保护，已撤销所有更改。请在控制面板中暂停BitLocker保护后重试！";
inline constexpr std::string_view hashFailed = "无法读取镜像文件计算校验值，文件可能正被占用，请稍后重试！";
inline constexpr std::string_view imageMoved = "镜像文件不存在或大小不符，请重新下载！";

// Room: the drive, what is needed and what is free, in GB.
std::string notEnoughRoom(char drive, std::uint64_t needBytes, std::uint64_t freeBytes);

// The confirmation: the checks, what happens to the old system.
std::string confirmationText(std::string_view checks, char targetDrive, bool cleanInstallOffered,
                             std::string_view note);

// The next start's words about what the agent did.
std::string agentDone(char targetDrive, std::string_view oldSystemFolder);
// With rolledBack false, oldSystemMoved decides whether the text says that no files were changed,
// so pass true once the old system has been moved.
std::string agentFailed(std::string_view reason, bool rolledBack, bool oldSystemMoved, std::string_view logPath);
std::string agentStopped(std::string_view step, std::string_view logPath);
// It states that no files were changed, so it fits when the agent did not run; agentStopped is for
// one that began and broke off.
inline constexpr std::string_view agentNeverStarted =
    "上次重启后，Windows恢复环境没有启动，系统未重装，电脑上的文件没有改动。\r\n"
    "请确认恢复环境可用（以管理员身份运行 reagentc /info）后重试。";

}  // namespace starsail::modern_notice

namespace starsail::modern_notice {

inline constexpr std::string_view unknownFirmware = "无法确认本机的启动方式（UEFI或BIOS），请重新进行环境检测后重试！";
inline constexpr std::string_view bootFilesElsewhere =
    "活动分区上没有当前系统的启动文件，无法确定新系统的启动文件应写到哪里，请检查活动分区后重试！";
// checkEarlierRecord refuses with this while an earlier record still lists entries outside the
// system store.
inline constexpr std::string_view earlierEntries =
    "上次重装或备份所添加的启动项尚未清除，请重启电脑后再运行本程序，待其清除后重试！";

}  // namespace starsail::modern_notice
