// The BCD editor the NT 6 registration runs: bcdedit.exe in the Windows folder (written from
// the payload when it is missing there), or else the system's own.
#pragma once
#include <string>

namespace starsail {

// True when an editor can be had: one in the Windows folder, the payload, or the system's own.
// Writes nothing.
bool bcdEditorAvailable();

// Writes the payload to the Windows folder when no bcdedit.exe is there, and returns the text
// that starts the editor in a command line: "bcdedit.exe", found by the program search, or the
// full path of the system's own when a 32-bit program on 64-bit Windows could not find it so
// (its System32 is redirected). Empty when there is no editor.
std::string prepareBcdEditor();

}  // namespace starsail
