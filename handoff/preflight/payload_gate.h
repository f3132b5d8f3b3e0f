// Which payloads this build may write on this machine. A build without the deployer's files
// carries none of them; a test build carries stand-ins, which may be written only on a test
// machine (Wine, the fake machine), never onto a real boot partition.
#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

enum class PayloadState {
  usable,   // the real file, or a stand-in on a test machine
  missing,  // the build carries no payload of that name
  standIn,  // a stand-in on a machine that is not a test machine
};

PayloadState payloadState(std::string_view name);

// The notice to show when one of the payloads cannot be written here; nothing when all can.
std::optional<std::string_view> payloadRefusal(std::initializer_list<std::string_view> names);

// True when the build carries no real hand-off payloads (the loader and the DOS image).
bool isDevelopmentBuild();

// Writes a payload to the path in one write (created, or truncated when it exists, after
// losing its read-only, hidden and system attributes). False when the payload cannot be written
// here or the write fails.
bool writePayload(std::string_view name, std::string_view path);

// The same, and the file read back must hold exactly the payload.
bool writePayloadVerified(std::string_view name, std::string_view path);

}  // namespace starsail
