// The controls the environment check fills: three rows and the facts the later pages read.
#pragma once
#include <functional>
#include <string>

#include "platform/kit/control.h"

namespace starsail {

// One row of the check page: progress 0 to 100, a message label that stays empty while the
// row has no problem, and the status picture.
struct CheckRow {
  kit::Control progress;
  kit::Control message;
  kit::Control picture;
};

struct CheckPage {
  CheckRow network, software, hardware;
  kit::Control cloud;            // "成功连接服务器" or "服务器连接失败"
  kit::Control engineStatus;     // "云加速开启成功" or "云加速开启失败"
  kit::Control systemName;
  kit::Control systemBitness;
  kit::Control systemDrive;      // "C:"
  kit::Control storeRoot;        // the download folder, "D:\"
  kit::Control diskInterface;    // "IDE" or "SATA"
  kit::Control activePartition;  // "C:"
  kit::Control partitionStyle;   // "GPT" or "MBR"
  kit::Control bootFacts;        // "UEFI · GPT · 安全启动：开启"
  kit::Control storageFacts;     // "恢复环境：已启用 · BitLocker：C:开启 · 可安装：WIM/ESD镜像"
  kit::Control next;
  kit::Control recheck;
  kit::Control systemList;       // loaded here while empty
  kit::Control status;           // the status button the catalogue load writes
  kit::Control systemListNotice; // shown in the list's place, with its button, while it stays empty
  kit::Control systemListRetry;
  // Asked in the hardware row once the facts above are in place, where the machine's facts
  // leave the Ghost route open: the row's words when the DOS hand-off could not be staged on
  // this machine, empty when it could.
  std::function<std::string()> reinstallCheck;
};

}  // namespace starsail
