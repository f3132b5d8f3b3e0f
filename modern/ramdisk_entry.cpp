/*
 * Makes a boot entry that loads the staged boot image into a RAM disk, by running the BCD editor's
 * command line. Two objects are created: device options that name boot.sdi, then a loader entry
 * whose device refers to those options, so the options must exist first. The first failing command
 * ends the work with a refusal, and removing the objects already made is left to the caller's
 * TakeBack.
 */
#include "modern/ramdisk_entry.h"

#include "handoff/boot_menu/bcd_editor.h"
#include "handoff/boot_menu/boot_entry.h"
#include "handoff/boot_menu/clean_run.h"
#include "handoff/notice.h"
#include "platform/log.h"
#include "platform/process.h"
#include "util/codepage.h"
#include "util/text_between.h"

namespace starsail {
namespace {

bool run(const std::string& commandLine) {
  const bool ok = ranCleanly(commandLine);
  logLine((ok ? "done: " : "failed: ") + commandLine);
  return ok;
}

// Creates an object; its identifier once the editor printed one. An object whose creation
// reported a failure but printed an identifier is handed to the take-back all the same.
std::string create(const std::string& editor, const std::string& arguments, TakeBack& takeBack) {
  const std::string commandLine = editor + " /create " + arguments;
  const ProgramRun created = runConsoleProgram(commandLine);
  // The identifier is found by its braces, which do not depend on the language of the editor's
  // message.
  const std::string id = textBetween(fromCodePage936(created.output), "{", "}", 1, true);
  if (id.empty()) {
    logLine("failed (no identifier): " + commandLine);
    return {};
  }
  const std::string object = "{" + id + "}";
  // Registered before success is tested. The editor and the object are captured by value because
  // the deletion may run long after this function has returned.
  takeBack.add("boot object " + object, [editor, object] { return ranCleanly(editor + " /delete " + object); });
  logLine((created.succeeded() ? "done: " : "failed: ") + commandLine + " -> " + object);
  return created.succeeded() ? object : std::string();
}

}  // namespace

StepResult createRamdiskEntry(const std::string& store, Firmware firmware, RamdiskEntry& e, TakeBack& takeBack) {
  e.editor = prepareBcdEditor();
  if (e.editor.empty()) return StepResult::refused(notice::noBcdEditor, "no BCD editor");
  // One refusal serves every failure below; the log lines of run and create show which command it
  // was.
  const StepResult failed = StepResult::refused(notice::bootEntryFailed, "the ramdisk boot entry was not made");
  const std::string title = "\"" + std::string(reinstallEntryTitle) + "\"";
  e.options = create(e.editor, "/device /d " + title, takeBack);
  if (e.options.empty()) return failed;
  for (const std::string& step : {" ramdisksdidevice partition=" + store,
                                  " ramdisksdipath " + std::string(modernFolder) + "\\" + std::string(bootSdiName)})
    if (!run(e.editor + " /set " + e.options + step)) return failed;
  e.entry = create(e.editor, "/d " + title + " /application osloader", takeBack);
  if (e.entry.empty()) return failed;
  // With the store D: this begins ramdisk=[D:] and continues with the image's path, a comma and
  // the options identifier. Both device and osdevice take the same value.
  const std::string ramdisk =
      "ramdisk=[" + store + "]" + std::string(modernFolder) + "\\" + std::string(bootImageName) + "," + e.options;
  const std::string loader = firmware == Firmware::uefi ? "winload.efi" : "winload.exe";
  const std::string steps[] = {
      " /set " + e.entry + " device " + ramdisk,
      " /set " + e.entry + " osdevice " + ramdisk,
      " /set " + e.entry + " path \\windows\\system32\\boot\\" + loader,
      " /set " + e.entry + " systemroot \\windows",
      " /set " + e.entry + " winpe yes",
      " /set " + e.entry + " detecthal yes",
      " /displayorder " + e.entry + " /addlast",
      " /bootsequence " + e.entry,
  };
  // The steps run in the order listed and stop at the first failure, so the entry joins the menu
  // and the one-time boot sequence only after its settings have all been accepted.
  for (const std::string& step : steps)
    if (!run(e.editor + step)) return failed;
  return StepResult::done("ramdisk boot entry " + e.entry + " (options " + e.options + ") boots once");
}

}  // namespace starsail
