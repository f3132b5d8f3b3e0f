// The Windows Recovery Environment of the running Windows: whether it is enabled and where its
// image (winre.wim) lies. Read from "reagentc /info", or from ReAgent.xml where reagentc is
// absent (Windows 7 without it, or a trimmed system).
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace starsail {

enum class RecoveryState { enabled, disabled, missing };

struct RecoveryFacts {
  RecoveryState state = RecoveryState::missing;
  // The folder that holds winre.wim, as reagentc names it
  // ("\\?\GLOBALROOT\device\harddisk0\partition4\Recovery\WindowsRE"), or as ReAgent.xml
  // names it on its partition ("\Recovery\WindowsRE").
  std::string location;
  int disk = -1;        // from reagentc's location: harddisk<N>, from 0
  int partition = -1;   // and partition<N>, from 1
  std::uint64_t partitionOffset = 0;  // from ReAgent.xml: where that partition starts, in bytes
  std::string source;   // "reagentc" or "ReAgent.xml"

  // The recovery image's path in the location's form; empty when no location is known.
  std::string imagePath() const;
};

// What reagentc /info printed (UTF-8), in English or in Chinese.
RecoveryFacts recoveryFromReagentc(std::string_view output);
// What ReAgent.xml holds (its bytes as read).
RecoveryFacts recoveryFromReAgentXml(std::string_view xml);

// Asks reagentc, then reads ReAgent.xml when reagentc gives no answer.
RecoveryFacts queryRecoveryFacts();

}  // namespace starsail
