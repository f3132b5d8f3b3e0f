// What must hold before a hand-off writes anything: a boot menu this Windows uses and we can
// edit, the payloads, the boot files on the boot partition, and the partition's numbers where
// the entry needs them.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace starsail {

// The notice to show when a hand-off onto this boot partition ("C:") cannot be staged;
// nothing when it can. Writes nothing.
std::optional<std::string_view> handOffRefusal(const std::string& bootPartition, int bootModule);

}  // namespace starsail
