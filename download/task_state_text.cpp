/*
 * Looks up the Chinese text for a task's state or fail code; neither function keeps any state
 * between calls.
 */
#include "download/task_state_text.h"

namespace starsail {

std::optional<std::string> taskStateText(std::int32_t stat, std::int32_t failCode) {
  switch (stat) {
    case 1:
      return failCode != 0 ? "下载失败" : "已取消";
    case 2:
      return "已暂停";
    case 3:
      return "下载中";
    case 4:
      return "下载完毕";
    case 5:
      return "发送请求";
    case 6:
      return "结束请求";
    default:
      return std::nullopt;
  }
}

std::string failReasonText(std::int32_t failCode) {
  switch (failCode) {
    case 1:
      return "下载地址、文件名或存放目录无效";
    case 2:
      return "无法连接下载服务器，或连接多次中断";
    case 3:
      return "服务器的应答有误，或文件在下载中被更换";
    case 4:
      return "磁盘空间不足";
    case 5:
      return "写入文件失败";
    case 6:
      return "无法创建下载文件或存放目录";
    default:
      break;
  }
  // The codes named above stop at 6, so HTTP statuses can share the same integer: 404 is shown as
  // a server error with its number, while 7 or 600 falls through to the unknown text.
  if (failCode >= 100 && failCode <= 599) return "服务器返回错误 " + std::to_string(failCode);
  return "未知错误（代码 " + std::to_string(failCode) + "）";
}

}  // namespace starsail
