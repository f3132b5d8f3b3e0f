#include "agent/image_apply.h"

#include "agent/agent_volumes.h"
#include "platform/log.h"
#include "platform/process.h"
#include "util/codepage.h"

namespace starsail {
namespace {

// DISM's progress line is at most a few dozen characters: this much of the tail holds the last one.
constexpr std::size_t tailBound = 256;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string applyCommandLine(std::string_view imagePath, int index, char target) {
  return "dism /Apply-Image /ImageFile:\"" + std::string(imagePath) + "\" /Index:" + std::to_string(index) +
         " /ApplyDir:" + driveOf(target) + "\\";
}

int lastPercent(std::string_view output) {
  for (auto sign = output.rfind('%'); sign != std::string_view::npos && sign > 0; sign = output.rfind('%', sign - 1)) {
    std::size_t start = sign;
    while (start > 0 && (isDigit(output[start - 1]) || output[start - 1] == '.')) --start;
    const std::string_view number = output.substr(start, sign - start);
    if (number.empty() || !isDigit(number.front())) continue;
    int whole = 0;
    for (const char c : number.substr(0, number.find('.'))) whole = whole * 10 + (c - '0');
    if (whole <= 100) return whole;
  }
  return -1;
}

bool applyImage(std::string_view imagePath, int index, char target, const std::function<void(int)>& percent) {
  std::string tail;
  int shown = -1;
  const ProgramRun run =
      runConsoleProgramWatched(applyCommandLine(imagePath, index, target), [&](std::string_view piece) {
        tail.append(piece);
        if (tail.size() > tailBound) tail.erase(0, tail.size() - tailBound);
        const int now = lastPercent(tail);
        if (now >= 0 && now != shown && percent) percent(shown = now);
      });
  if (!run.succeeded()) {
    const std::string& out = run.output;
    // Console output comes in the code page of a Chinese system; a cut-off character becomes U+FFFD.
    logLine("dism failed; its last words: " + fromCodePage936(out.substr(out.size() > 600 ? out.size() - 600 : 0)));
  }
  return run.succeeded();
}

}  // namespace starsail
