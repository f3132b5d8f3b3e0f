/*
 * Checks that the image is the one the plan describes and that the target has room for the
 * edition. checkImage() compares the size first, which costs little, then the digest of the whole
 * file, and looks for the edition last, so the description is parsed only from bytes that matched
 * the plan. Both checks return an empty string when they pass; a refusal returns the user's
 * message and logs the detail.
 */
#include "agent/image_check.h"

#include "agent/agent_volumes.h"
#include "platform/disks.h"
#include "platform/files.h"
#include "platform/log.h"
#include "util/sha256.h"
#include "wim/wim_reader.h"

namespace starsail {
namespace {

// 4 MiB, so an image of several gigabytes is never held in memory whole.
constexpr std::size_t digestChunk = 4u << 20;

std::string refused(const std::string& why, const std::string& detail) {
  logLine("refused: " + detail);
  return why;
}

// Returns an empty string when the file could not be read to its end; checkImage() logs that as
// unreadable.
std::string digestOf(const std::string& path, std::uint64_t size, const std::function<void(int)>& percent) {
  Sha256 digest;
  std::uint64_t done = 0;
  int shown = -1;
  const bool whole = readFileChunks(path, digestChunk, [&](std::string_view bytes) {
    digest.update(bytes);
    done += bytes.size();
    // An empty file would otherwise divide by zero.
    const int now = size ? int(done * 100 / size) : 100;
    // Reports only a changed whole number: a 4 GiB image comes in 1024 chunks but gives at most
    // 101 calls, 0 to 100.
    if (now != shown && percent) percent(shown = now);
    return true;
  });
  return whole ? digest.finishHex() : std::string();
}

bool holdsEdition(const std::string& path, std::uint64_t size, int index) {
  // The reader fetches the ranges it asks for through this source, and `out` is left alone when a
  // read fails.
  const wim::ByteSource source{size, [&path](std::uint64_t offset, std::size_t count, std::string& out) {
                                 auto bytes = readFileRange(path, offset, count);
                                 if (bytes) out = std::move(*bytes);
                                 return bytes.has_value();
                               }};
  const wim::WimReading reading = wim::readWimDescription(source);
  if (!reading.ok()) logLine("image description unreadable: " + reading.refusal.detail);
  return reading.ok() && reading.description->image(index) != nullptr;
}

}  // namespace

std::string checkImage(std::string_view imagePath, const ReinstallPlan& plan, const std::function<void(int)>& percent) {
  const std::string path(imagePath);
  const auto size = fileSize(path);
  if (!size) return refused("找不到系统映像 " + path, "no image at " + path);
  if (*size != plan.imageBytes)
    return refused(
        "系统映像的大小不对（" + std::to_string(*size) + " 字节，应为 " + std::to_string(plan.imageBytes) + " 字节）",
        "image " + path + " holds " + std::to_string(*size) + " bytes, not " + std::to_string(plan.imageBytes));
  const std::string digest = digestOf(path, *size, percent);
  if (digest != plan.imageSha256)
    return refused(
        "系统映像已损坏（SHA-256 校验不符）",
        "image " + path + " SHA-256 " + (digest.empty() ? "unreadable" : digest) + ", expected " + plan.imageSha256);
  if (!holdsEdition(path, *size, plan.index))
    return refused("系统映像中没有所选的版本（索引 " + std::to_string(plan.index) + "）",
                   "image " + path + " has no index " + std::to_string(plan.index));
  logLine("image " + path + " verified: " + std::to_string(*size) + " bytes, SHA-256 " + digest + ", index " +
          std::to_string(plan.index));
  return {};
}

std::string checkRoom(char target, const ReinstallPlan& plan) {
  const auto free = freeSpaceBytes(target);
  const std::uint64_t needed = plan.editionBytes + targetReserveBytes;
  if (!free)
    return refused("无法读取 " + driveOf(target) + " 的可用空间", "free space of " + driveOf(target) + " unreadable");
  // The message cuts both figures down to whole MB, 5000000000 bytes giving 4768, so they can look
  // equal in a refusal; the log has the exact bytes.
  if (*free < needed)
    return refused("系统分区 " + driveOf(target) + " 空间不足（需要 " + std::to_string(needed >> 20) + " MB，可用 " +
                       std::to_string(*free >> 20) + " MB）",
                   driveOf(target) + " has " + std::to_string(*free) + " bytes free, needs " + std::to_string(needed));
  logLine(driveOf(target) + " has " + std::to_string(*free) + " bytes free, needs " + std::to_string(needed));
  return {};
}

}  // namespace starsail
