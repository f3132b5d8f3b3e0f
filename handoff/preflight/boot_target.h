// Where the machine starts from, and so where a hand-off's files and boot entry go: the active
// partition when it holds the boot files of the running Windows, with or without a drive letter;
// the system drive, made the active partition as the very last step, only when the active
// partition lacks those files and the system drive has them. Anything else is refused before a
// byte is written: a partition made active without boot files leaves a machine that cannot start.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "handoff/step_result.h"

namespace starsail {

struct BootTarget {
  std::string drive;        // "E:", the partition's letter (perhaps lent for this run)
  int disk = -1;            // Windows' disk number, from 0
  int partition = -1;       // the partition number, from 1
  bool letterLent = false;  // the partition has no letter of its own
  bool makeActive = false;  // the system drive's partition becomes the active one, last
};

// A drive letter lent to a letterless partition for as long as this holder lives.
class LentLetter {
 public:
  LentLetter() = default;
  LentLetter(const LentLetter&) = delete;
  LentLetter& operator=(const LentLetter&) = delete;
  ~LentLetter() { giveBack(); }

  // The partition's letter for this run ("Z:"); nothing when it cannot be given one.
  std::optional<std::string> lend(int disk, int partition);
  void giveBack();

 private:
  std::optional<char> letter_;
};

// A drive letter that already names the partition (Windows' numbers); nothing when none does.
std::optional<std::string> letterOfPartition(int disk, int partition);

// activePartition is the check's caption: "E:", ":" for an active partition without a letter, or
// empty when none was found; probeOutput numbers a letterless one. A letter lent on the way is
// held by `lent`. Refused, with the notice, when no partition can take the hand-off.
StepResult findBootTarget(const std::string& activePartition, const std::string& systemDrive,
                          std::string_view probeOutput, BootTarget& target, LentLetter& lent);

}  // namespace starsail
