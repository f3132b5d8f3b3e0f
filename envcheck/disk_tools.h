// The disk tools the check starts: written to the Windows folder when missing, then started
// through Windows' program search.
#pragma once

namespace starsail {

// Writes SHOWDRIVE.EXE, PECMD.EXE and omnifs32.exe into the Windows folder, each only when no
// file of that name is there yet.
void writeDiskToolsWhenMissing();

// Starts SHOWDRIVE and PECMD, shown normally, without waiting for them.
void startDiskTools();

}  // namespace starsail
