// Paints the agent's status, off screen first so the bar moves without flicker: plain GDI, the
// one drawing library every recovery environment has.
#pragma once
#include <windows.h>

#include "agent/agent_status.h"

namespace starsail::agent {

void paintStatus(HDC dc, const RECT& area, const AgentStatus& status);

}  // namespace starsail::agent
