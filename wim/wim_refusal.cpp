/*
 * Builds the refusal given to callers from a fault code: the code, its fixed message for the user
 * and free detail for the log.
 */
#include "wim/wim_refusal.h"

namespace starsail::wim {

std::string faultMessage(WimFault fault) {
  // There is no default label, so a compiler that warns about unhandled enumerators can point out
  // a new fault without a message. The text after the switch covers values outside the enum.
  switch (fault) {
    case WimFault::none: return "";
    case WimFault::unreadable: return "无法读取镜像文件，请检查文件是否存在并可以打开。";
    case WimFault::tooShort: return "镜像文件不完整：文件比WIM文件头还短。";
    case WimFault::notWim: return "这不是WIM或ESD镜像文件。";
    case WimFault::badHeader: return "镜像文件头已损坏。";
    case WimFault::writeInProgress: return "镜像文件没有制作完成（制作时被中断），不能使用。";
    case WimFault::splitSet:
      return "这是分卷镜像（.swm）中的一卷，本程序不支持分卷镜像，请使用完整的WIM或ESD镜像。";
    case WimFault::resourceOutside: return "镜像文件已损坏或不完整：文件中记录的数据超出了文件末尾。";
    case WimFault::noDescription: return "镜像文件中没有映像描述，无法得知其中的系统版本。";
    case WimFault::descriptionCompressed: return "镜像的映像描述是压缩存放的，本程序无法读取。";
    case WimFault::descriptionTooLarge: return "镜像的映像描述过大，无法读取。";
    case WimFault::descriptionUnreadable: return "镜像的映像描述无法读取（已加密或已损坏）。";
    case WimFault::descriptionSyntax: return "镜像的映像描述已损坏。";
    case WimFault::noImages: return "镜像中没有可安装的系统版本。";
    case WimFault::imageCountMismatch: return "镜像文件已损坏：文件头与映像描述中的版本数量不一致。";
    case WimFault::badImageIndex: return "镜像的映像描述已损坏：版本编号无效。";
    case WimFault::badIntegrityTable: return "镜像文件已损坏：完整性校验表无效。";
  }
  return "镜像文件无法使用。";
}

// The message is looked up from the fault, so code and user text agree in each refusal built here.
WimRefusal refusal(WimFault fault, std::string detail) { return {fault, faultMessage(fault), std::move(detail)}; }

}  // namespace starsail::wim
