// The two facts the program reads from the disk probe's output ("omnifs32 info", decoded to
// UTF-8): how the first disk is attached, and which of its partitions is active. Every pattern
// is matched on single lines, letter case ignored.
#pragma once
#include <string>
#include <string_view>

namespace starsail {

// "IDE" when a line reads "DISK: 1" followed later by "IDE", otherwise "SATA".
std::string probeDiskInterface(std::string_view probeOutput);

// The drive of the first disk's active partition as "C:", taken from the first line that
// matches "1\.[0-9]:.*Active.*"; empty when no line does. A matching line without a drive
// letter gives ":".
std::string probeActivePartition(std::string_view probeOutput);

// The partition number (from 1) of that same line, which names the active partition also when
// it has no drive letter; -1 when no line matches.
int probeActivePartitionNumber(std::string_view probeOutput);

}  // namespace starsail
