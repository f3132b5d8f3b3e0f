// Libraries loaded at run time.
#pragma once
#include <memory>
#include <string_view>

namespace starsail {

class DynamicLibrary {
 public:
  // Loads the library at a Windows path; check loaded() afterwards.
  explicit DynamicLibrary(std::string_view path);
  ~DynamicLibrary();
  DynamicLibrary(const DynamicLibrary&) = delete;
  DynamicLibrary& operator=(const DynamicLibrary&) = delete;

  bool loaded() const { return handle_ != nullptr; }
  // The address of an exported function; null when the library has no such export.
  void* symbol(const char* name) const;

 private:
  void* handle_ = nullptr;
};

}  // namespace starsail
