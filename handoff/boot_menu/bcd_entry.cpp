// The NT 6 boot menu: a boot-sector entry for smldr.mbr in the BCD store of the boot partition.
#include "state/app_state.h"
#include "envcheck/disk_facts.h"
#include "handoff/boot_menu/bcd_editor.h"
#include "handoff/boot_menu/boot_entry.h"
#include "handoff/boot_menu/clean_run.h"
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
  BootEntryResult result{BootEntryOutcome::failed, BootMenu::bcdStore, {}, prepareBcdEditor(), {}};
  if (result.bcdEditor.empty()) return result;
  // The entry starts smldr.mbr: without it the entry could not boot.
  if (!writePayloadVerified("smldr.mbr", bootPartition + "\\smldr.mbr")) return result;

  std::string& storeArg = appState().bcdStoreArg;
  storeArg = "/store " + bootPartition + "\\boot\\BCD";
  const std::string editor = result.bcdEditor + " " + storeArg;

  // The copy the clean-up reads the earlier menu from: without it nothing is changed.
  if (!ranCleanly(editor + " /export " + bootPartition + "\\Boot\\BCD_")) return result;
  const ProgramRun created =
      runConsoleProgram(editor + " /create /d \"" + std::string(entryTitle) + "\" /application BOOTSECTOR");
  const std::string id = textBetween(fromCodePage936(created.output), "{", "}", 1, true);
  // No identifier: commands naming "{}" would change nothing but could be taken for success.
  if (id.empty()) return result;
  const std::string entryId = "{" + id + "}";
  if (!created.succeeded()) {
    deleteBcdEntry(result.bcdEditor, bootPartition, entryId);
    return result;
  }

  // The entry is complete before it is put in the menu and chosen; the boot sequence boots it
  // once, so the default stays Windows. The timeout comes last: deleting the entry takes back
  // everything before it.
  const std::string steps[] = {
      " /set " + entryId + " path \\smldr.mbr",
      " /set " + entryId + " device " + deviceOf(bootPartition, bootModule),
      " /displayorder " + entryId + " /addlast",
      " /bootsequence " + entryId,
      " /timeout 2",
  };
  for (const std::string& step : steps) {
    if (ranCleanly(editor + step)) continue;
    deleteBcdEntry(result.bcdEditor, bootPartition, entryId);
    return result;
  }
  result.entryId = entryId;
  result.outcome = BootEntryOutcome::registered;
  return result;
}

bool deleteBcdEntry(const std::string& bcdEditor, const std::string& bootPartition, const std::string& entryId) {
  return ranCleanly(bcdEditor + " /store " + bootPartition + "\\boot\\BCD /delete " + entryId);
}

}  // namespace starsail
