/*
 * Sorts each payload by its bytes and by the machine, and lets the two writers act only on a
 * usable one. payloadRefusal applies the same test without writing, so a caller can stop before it
 * changes anything.
 */
#include "handoff/preflight/payload_gate.h"

#include "handoff/notice.h"
#include "handoff/files/verified_write.h"
#include "payload/build_kind.h"
#include "platform/payload.h"
#include "payload/stand_in.h"
#include "platform/files.h"
#include "platform/system.h"

namespace starsail {

PayloadState payloadState(std::string_view name) {
  const std::string_view bytes = payload(name);
  if (bytes.empty()) return PayloadState::missing;
  if (isStandIn(bytes) && !(testBuild && runsOnTestMachine())) return PayloadState::standIn;
  return PayloadState::usable;
}

std::optional<std::string_view> payloadRefusal(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    switch (payloadState(name)) {
      case PayloadState::missing: return notice::developmentBuild;
      case PayloadState::standIn: return notice::standInPayloads;
      case PayloadState::usable: break;
    }
  }
  return std::nullopt;
}

bool isDevelopmentBuild() {
  for (std::string_view name : {"smldr", "smdos.ima"}) {
    const std::string_view bytes = payload(name);
    if (bytes.empty() || isStandIn(bytes)) return true;
  }
  return false;
}

bool writePayload(std::string_view name, std::string_view path) {
  return payloadState(name) == PayloadState::usable && writeReplacing(path, payload(name));
}

bool writePayloadVerified(std::string_view name, std::string_view path) {
  return payloadState(name) == PayloadState::usable && writeVerified(path, payload(name));
}

}  // namespace starsail
