// The recovery environment on the fake machine: the agent's ramdisk X:, the target E: with an
// old Windows on it, the store F: with the image and the plan, and the EFI system partition
// without a letter. The outside programs are scripted as the real ones behave: mountvol lends
// the partition a letter, bcdedit keeps the boot manager's default, DISM writes a tree and
// prints its progress.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "agent/agent_run.h"
#include "modern_plan/reinstall_plan.h"

namespace starsail::testing {

inline constexpr char agentTokenText[] = "0123456789abcdef0123456789abcdef";
inline constexpr char ourEntry[] = "{11111111-2222-3333-4444-555555555555}";
inline constexpr char ourOptions[] = "{aaaaaaaa-2222-3333-4444-555555555555}";
inline constexpr char windowsEntry[] = "{9dea862c-5cdd-4e70-acc1-f32b344d4795}";
inline constexpr char tokenFile[] = "X:\\StarSail\\agent.token";

// A power cut: thrown from a program's script or the screen, it ends the agent where it is.
struct PowerCut {};

class AgentFixture : public ::testing::Test {
 public:  // the tables of cases arrange the fixture through these
  void SetUp() override;

  // Puts the image on the volume at the path from its root, and the plan that names it on F:.
  void placeImage(char volume, const std::string& image);
  void writePlan();
  void writeMarker(char letter, VolumeRole role, const std::string& token = agentTokenText);
  void writeFile(const std::string& path, const std::string& bytes);
  std::string fileText(const std::string& path);

  // Starts a fresh agent; a PowerCut ends it as a restart would (the EFI partition loses its letter).
  AgentEnd runAgentOnce();
  AgentEnd runCutAt(const std::function<bool(const AgentStatus&)>& cutHere);

  AgentProgress progress();
  std::vector<std::string> commands() const;  // console command lines since the last forget
  void forgetCommands();
  bool espMounted() const;

  ReinstallPlan plan;
  std::string bcdDefault = windowsEntry;  // the boot manager's default as bcdedit keeps it
  std::vector<AgentStatus> shown;
  std::function<void(const std::string&)> duringApply;  // runs inside DISM after it wrote the tree
  unsigned long dismExit = 0;
};

// The command lines of a whole run on UEFI, E: the target, F: the store, Z: the free letter.
std::vector<std::string> uefiRunCommands(const std::string& imageOnStore);

}  // namespace starsail::testing
