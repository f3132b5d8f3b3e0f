// Libraries on the fake machine: the file at the Windows path is loaded as a host library, so a
// test puts the native engine (libxldl.so) where the program expects xldl.dll.
#include <dlfcn.h>

#include "platform/library.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

DynamicLibrary::DynamicLibrary(std::string_view path)
    : handle_(dlopen(fake::hostPath(path).c_str(), RTLD_NOW | RTLD_LOCAL)) {}

DynamicLibrary::~DynamicLibrary() {
  if (handle_) dlclose(handle_);
}

void* DynamicLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace starsail
