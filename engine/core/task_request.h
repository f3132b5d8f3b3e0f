// A download as its creator describes it (from the task parameter record).
#pragma once
#include <string>

namespace starsail::engine {

struct TaskRequest {
  std::string url;       // UTF-8
  std::string referer;
  std::string cookies;
  std::string fileName;  // a plain file name, no folders
  std::string savePath;  // the folder to save into
  bool disableAutoRename = false;
  bool resume = true;
};

}  // namespace starsail::engine
