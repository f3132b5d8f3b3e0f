// The texts of the hand-off's notices (shown through kit::showNotice by stopped()).
#pragma once
#include <string>
#include <string_view>

namespace starsail {

namespace notice {

inline constexpr std::string_view writeFailed = "文件写入失败，请关闭安全软件且以管理员权限运行！";
inline constexpr std::string_view liveRestoreDone =
    "系统还原完成，需要使用引导修复才可以开启双系统功能！去小工具里找找吧^_^";
inline constexpr std::string_view imageMissing = "目标文件不存在，请重新选择映像文件！";
inline constexpr std::string_view developmentBuild =
    "当前为开发版本，未包含系统重装所需的引导文件，无法执行此操作！";
inline constexpr std::string_view standInPayloads =
    "当前为测试版本，所带的引导文件仅供测试使用，不能在本机执行此操作！";
inline constexpr std::string_view unsupportedWindows = "暂不支持在当前系统版本下添加启动项，无法执行此操作！";
inline constexpr std::string_view systemDriveUnknown = "未能获取系统盘信息，请重新进行环境检测后重试！";
inline constexpr std::string_view diskNumbersUnknown = "无法获取磁盘分区信息，请以管理员权限运行后重试！";
inline constexpr std::string_view noPlaceForImage =
    "映像文件需要先复制到其它本地磁盘，但没有空间足够的本地磁盘可以存放，请将映像文件放到要还原的分区以外的本地磁盘后重试！";
inline constexpr std::string_view bootFilesMissing = "未在活动分区上找到系统启动文件，无法添加启动项，请检查活动分区后重试！";
inline constexpr std::string_view activePartitionUnreachable =
    "无法访问活动分区，无法确认系统启动文件的位置，请重新进行环境检测后重试！";
inline constexpr std::string_view noBcdEditor = "未找到启动配置编辑程序 bcdedit.exe，无法添加启动项！";
inline constexpr std::string_view bootEntryFailed = "启动项添加失败，请关闭安全软件且以管理员权限运行！";
inline constexpr std::string_view ghostNotStarted = "Ghost 程序无法启动，系统还原未执行！";
inline constexpr std::string_view ghostFailed =
    "Ghost 未能完成系统还原，电脑不会重启，请检查映像文件和目标分区后重试！";
inline constexpr std::string_view targetHoldsBootFiles =
    "目标分区存放着当前系统的启动文件，还原到该分区后电脑将无法启动，请选择其它分区！";
inline constexpr std::string_view imagePathNotForDos =
    "映像文件的路径含有 DOS 下无法识别的字符，且无法复制到其它本地磁盘，请将映像文件改为英文名称后重试！";
inline constexpr std::string_view imagePathTooLongForDos =
    "映像文件的路径太长：DOS 下的 Ghost 命令最多只能有 126 个字符，请把映像文件放到磁盘根目录或改用较短的文件名后重试！";
inline constexpr std::string_view activePartitionFailed =
    "无法将系统分区设为活动分区，启动项已撤销，请关闭安全软件且以管理员权限运行！";
inline constexpr std::string_view activePartitionFailedEntryKept =
    "无法将系统分区设为活动分区，且启动项未能撤销：重启时如出现星帆的启动项，请选择 Windows 启动，再运行本程序即可清除！";
inline constexpr std::string_view entryLeftBehind =
    "文件写入失败，且启动项未能撤销：重启时如出现星帆的启动项，请选择 Windows 启动，再运行本程序即可清除！";
inline constexpr std::string_view restartRefused =
    "电脑未能自动重启：所需的启动项已准备就绪，请保存好文件后手动重启电脑，重启后将自动执行。";
inline constexpr std::string_view restartRefusedAfterRestore = "系统还原已完成，但电脑未能自动重启，请手动重启电脑。";

// The partition Ghost would overwrite in DOS lies on another disk than the one the machine starts
// from (or the start disk is not Windows' first): DOS may number the disks otherwise. Windows'
// disk numbers ("磁盘 0"), as Disk Management shows them.
inline std::string diskOrderUncertain(std::string_view drive, int driveDisk, int bootDisk, int diskCount) {
  return "本机有 " + std::to_string(diskCount) + " 块磁盘，DOS 下的磁盘编号可能与 Windows 不同：要写入的分区 " +
         std::string(drive) + " 在磁盘 " + std::to_string(driveDisk) + "，电脑从磁盘 " + std::to_string(bootDisk) +
         " 启动。为防止写错磁盘，操作已停止，请先断开其它磁盘（包括 U 盘和移动硬盘）后重试！";
}

}  // namespace notice
}  // namespace starsail
