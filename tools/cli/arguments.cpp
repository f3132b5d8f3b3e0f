/*
 * Compares command-line words by folding only A to Z, so the result does not depend on the locale.
 * The argument list holds views into argv and copies no text, so argv must outlive it. An argc of
 * 0 or 1 gives an empty list.
 */
#include "tools/cli/arguments.h"

namespace starsail::tools {
namespace {

wchar_t asciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

}  // namespace

bool sameWord(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  }
  return true;
}

bool asksForHelp(std::wstring_view argument) {
  return argument == L"/?" || argument == L"-?" || sameWord(argument, L"/h") || sameWord(argument, L"--help");
}

std::vector<std::wstring_view> argumentsAfterProgram(int argc, wchar_t** argv) {
  std::vector<std::wstring_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return arguments;
}

}  // namespace starsail::tools
