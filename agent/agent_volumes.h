// The volumes the agent works on, found by the marker files the program left at their roots:
// drive letters in the recovery environment are not the ones Windows gave, so a letter is never
// trusted, only a marker that carries this staging's token.
#pragma once
#include <string>
#include <string_view>

#include "modern_plan/reinstall_plan.h"

namespace starsail {

// The one volume that carries the role's marker with the token; `refusal` says why there is
// none (no marker, a marker of another staging only, or two volumes that both carry it).
struct MarkedVolume {
  char letter = 0;
  std::string refusal;
};
MarkedVolume findMarkedVolume(VolumeRole role, std::string_view token);

// The token the agent was given, from the file beside it ("token=<32 hex digits>"); empty when
// the file is missing or holds no well-formed token.
std::string agentToken(std::string_view tokenFile);

// "E:"
std::string driveOf(char letter);

}  // namespace starsail
