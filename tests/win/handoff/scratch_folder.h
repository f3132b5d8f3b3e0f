// A folder of its own under the temporary folder for one test, removed with its files afterwards.
#pragma once
#include <string>

namespace starsail::test {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's path joined with a name: "C:\...\starsail-handoff-1234\<name>".
  std::string operator/(const std::string& name) const { return path_ + "\\" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace starsail::test
