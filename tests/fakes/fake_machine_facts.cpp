// Firmware, partition tables, BitLocker and the processor of the fake machine.
#include <cctype>
#include "platform/machine_facts.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {

// The copy is made while the lock is held, so a change under the same lock cannot mix old and new
// values.
FirmwareFacts firmwareFacts() {
  std::lock_guard guard(fake::machine().lock);
  return fake::machine().firmware;
}

// A disk without an entry gives a default DiskLayout, and find leaves the map unchanged.
DiskLayout diskLayout(int diskNumber) {
  std::lock_guard guard(fake::machine().lock);
  const auto& layouts = fake::machine().diskLayouts;
  const auto found = layouts.find(diskNumber);
  return found == layouts.end() ? DiskLayout{} : found->second;
}

BitLockerState bitLockerState(char driveLetter) {
  std::lock_guard guard(fake::machine().lock);
  const auto& states = fake::machine().bitLocker;
  // Keys are upper-case, so 'c' finds the entry for 'C'; toupper needs the unsigned char cast for
  // negative char values.
  const auto found = states.find(char(std::toupper(static_cast<unsigned char>(driveLetter))));
  return found == states.end() ? BitLockerState::off : found->second;
}

int nativeProcessorArchitecture() {
  std::lock_guard guard(fake::machine().lock);
  return fake::machine().nativeArchitecture;
}

std::string windowsEditionId() {
  std::lock_guard guard(fake::machine().lock);
  return fake::machine().editionId;
}

}  // namespace starsail
