// The NT 6 boot menu: a boot-sector entry for smldr.mbr in the BCD store of the boot partition.
#include "state/app_state.h"
#include "envcheck/disk_facts.h"
#include "handoff/boot_menu/bcd_editor.h"
#include "handoff/boot_menu/boot_entry.h"
#include "handoff/preflight/payload_gate.h"
#include "platform/process.h"
#include "util/codepage.h"
#include "util/text_between.h"

namespace starsail {
namespace {

// The partition that holds smldr.mbr, as the entry's device. Module 1 names it by its letter,
// module 2 by the storage driver's disk (from 0) and partition (from 1).
std::string deviceOf(const std::string& bootPartition, int bootModule) {
  if (bootModule == 1) return "partition=" + bootPartition;
  std::string drive = bootPartition;
  const int disk = diskNumberOfDrive(drive) - 1;
  const int partition = partitionNumberOfDrive(drive);
  return "partition=\\Device\\Harddisk" + std::to_string(disk) + "\\Partition" + std::to_string(partition);
}

}  // namespace

BootEntryResult registerBcdEntry(const std::string& bootPartition, std::string_view entryTitle, int bootModule) {
  BootEntryResult result{BootEntryOutcome::failed, BootMenu::bcdStore, {}, prepareBcdEditor()};
  if (result.bcdEditor.empty()) return result;
  // The entry starts smldr.mbr: without it the default entry could not boot.
  if (!writePayloadVerified("smldr.mbr", bootPartition + "\\smldr.mbr")) return result;

  std::string& storeArg = appState().bcdStoreArg;
  storeArg = "/store " + bootPartition + "\\boot\\BCD";
  const std::string editor = result.bcdEditor + " " + storeArg;
  auto run = [](const std::string& commandLine) { runProgram(commandLine, true, true); };

  run(editor + " /export " + bootPartition + "\\Boot\\BCD_");
  const std::string created = fromCodePage936(
      ConsoleRunner(editor + " /create /d \"" + std::string(entryTitle) + "\" /application BOOTSECTOR"));
  const std::string id = textBetween(created, "{", "}", 1, true);
  // No identifier: the entry was not made, and commands naming "{}" would change nothing
  // but could be taken for success.
  if (id.empty()) return result;
  result.entryId = "{" + id + "}";

  run(editor + " /set " + result.entryId + " path \\smldr.mbr");
  run(editor + " /displayorder " + result.entryId + " /addlast");
  run(editor + " /timeout 2");
  run(editor + " /default " + result.entryId);
  run(editor + " /set " + result.entryId + " device " + deviceOf(bootPartition, bootModule));
  result.outcome = BootEntryOutcome::registered;
  return result;
}

}  // namespace starsail
