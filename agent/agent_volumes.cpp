/*
 * Finds the volume for a role by reading that role's marker at the root of each drive letter and
 * comparing its token. Exactly one match gives a letter; otherwise the letter stays 0, refusal
 * holds the message for the user and the log says more. The agent's own token file goes through
 * the same marker parser.
 */
#include "agent/agent_volumes.h"

#include <vector>

#include "platform/disks.h"
#include "platform/files.h"
#include "platform/log.h"

namespace starsail {
namespace {

std::string_view roleName(VolumeRole role) {
  switch (role) {
    case VolumeRole::store:
      return "存放映像的分区";
    case VolumeRole::target:
      return "要安装系统的分区";
    case VolumeRole::boot:
      return "启动分区";
  }
  return {};
}

}  // namespace

std::string driveOf(char letter) { return std::string(1, letter) + ":"; }

std::string agentToken(std::string_view tokenFile) { return tokenOfMarker(readWholeFile(tokenFile).value_or("")); }

MarkedVolume findMarkedVolume(VolumeRole role, std::string_view token) {
  std::vector<char> matching;
  bool otherToken = false;
  for (const char letter : logicalDriveLetters()) {
    const auto text = readWholeFile(driveOf(letter) + markerFileName(role));
    if (!text) continue;
    // A marker without a well-formed token yields an empty one, so the token sought must not be
    // empty; go() refuses that before it searches.
    if (tokenOfMarker(*text) == token)
      matching.push_back(letter);
    else
      otherToken = true;
  }
  MarkedVolume found;
  // A marker with another token does not spoil a single match.
  if (matching.size() == 1) {
    found.letter = matching.front();
    logLine("volume found: " + markerFileName(role) + " with this staging's token on " + driveOf(found.letter));
    return found;
  }
  if (matching.size() > 1) {
    std::string letters;
    for (const char letter : matching) letters += " " + driveOf(letter);
    found.refusal = "有多个分区带有同一标记（" + std::string(roleName(role)) + "），无法确定要操作的分区";
    logLine("refused: " + markerFileName(role) + " with this staging's token on" + letters);
  } else if (otherToken) {
    found.refusal = "标记文件与本次重装不符（" + std::string(roleName(role)) + "），可能是以前留下的";
    logLine("refused: " + markerFileName(role) + " found only with another token");
  } else {
    found.refusal = "找不到" + std::string(roleName(role)) + "的标记文件";
    logLine("refused: no volume carries " + markerFileName(role));
  }
  return found;
}

}  // namespace starsail
