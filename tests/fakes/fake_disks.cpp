// Disks on the fake machine: drive facts and physical-disk bytes the test sets.
#include <cctype>

#include "platform/disks.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

// Call with the machine's lock held: the pointer leads into the drives map and is good only while
// the entry stays there.
const fake::DriveFacts* factsOf(char letter) {
  auto& drives = fake::machine().drives;
  auto it = drives.find(char(std::toupper(static_cast<unsigned char>(letter))));
  return it == drives.end() ? nullptr : &it->second;
}

// The folder under the root is what makes a drive exist; facts without a folder do not count.
bool driveFolderExists(char letter) {
  return std::filesystem::is_directory(fake::machine().root / std::string(1, char(std::toupper(letter))));
}

}  // namespace

// A negative device number stands for a volume with no disk to name, and gives nothing.
std::optional<StorageNumbers> storageNumbersOfVolume(char letter) {
  std::lock_guard guard(fake::machine().lock);
  const fake::DriveFacts* facts = factsOf(letter);
  if (!facts || facts->deviceNumber < 0 || !driveFolderExists(letter)) return std::nullopt;
  return StorageNumbers{facts->deviceNumber, facts->partitionNumber};
}

// A drive added by letter alone has a folder but no facts, and answers 2.
int driveTypeCode(char letter) {
  std::lock_guard guard(fake::machine().lock);
  if (!driveFolderExists(letter)) return 0;
  const fake::DriveFacts* facts = factsOf(letter);
  return facts ? facts->typeCode : 2;
}

// A read that crosses the end is refused whole, not shortened: of 1024 bytes, 512 from offset 512
// are given, 513 are not.
std::optional<std::string> readDiskBytes(int diskIndex, std::uint64_t offset, std::size_t count) {
  std::lock_guard guard(fake::machine().lock);
  auto& disks = fake::machine().physicalDisks;
  auto it = disks.find(diskIndex);
  if (it == disks.end() || offset + count > it->second.size()) return std::nullopt;
  return it->second.substr(offset, count);
}

std::optional<std::uint64_t> freeSpaceBytes(char letter) {
  std::lock_guard guard(fake::machine().lock);
  const fake::DriveFacts* facts = factsOf(letter);
  if (!facts || !driveFolderExists(letter)) return std::nullopt;
  return facts->freeBytes;
}

std::optional<std::uint64_t> usedSpaceBytes(char letter) {
  std::lock_guard guard(fake::machine().lock);
  const fake::DriveFacts* facts = factsOf(letter);
  if (!facts || !driveFolderExists(letter) || !facts->totalBytes) return std::nullopt;
  // With a total of 100, 30 free and 40 free for all, 60 are used; with no figure for all, the 30
  // count and 70 are used. A free figure above the total would wrap around in the subtraction, so
  // it gives nothing.
  const auto freeForAll = facts->freeForAllBytes ? facts->freeForAllBytes : facts->freeBytes;
  if (!freeForAll || *freeForAll > *facts->totalBytes) return std::nullopt;
  return *facts->totalBytes - *freeForAll;
}

std::vector<char> logicalDriveLetters() {
  std::vector<char> letters;
  for (char letter = 'A'; letter <= 'Z'; ++letter)
    if (driveFolderExists(letter)) letters.push_back(letter);
  return letters;
}


// Gives a letterless partition the first unused letter from Z down to C by renaming its folder, so
// its files appear under the letter and no longer under the letterless path.
std::optional<char> lendDriveLetter(int disk, int partition) {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  const auto folder = fake::letterlessPath(disk, partition, "");
  if (!std::filesystem::is_directory(folder)) return std::nullopt;
  for (char letter = 'Z'; letter >= 'C'; --letter) {
    if (driveFolderExists(letter)) continue;
    std::filesystem::rename(folder, m.root / std::string(1, letter));
    m.drives[letter] = fake::DriveFacts{disk, partition, 2};
    // takeBackDriveLetter needs these numbers to rebuild the folder's letterless name.
    m.lentLetters[letter] = {disk, partition};
    return letter;
  }
  return std::nullopt;
}

// Only a lent letter can be taken back. Files written under it meanwhile go back with the folder.
bool takeBackDriveLetter(char letter) {
  auto& m = fake::machine();
  std::lock_guard guard(m.lock);
  const auto lent = m.lentLetters.find(letter);
  if (lent == m.lentLetters.end()) return false;
  std::filesystem::rename(m.root / std::string(1, letter),
                          fake::letterlessPath(lent->second.first, lent->second.second, ""));
  m.drives.erase(letter);
  m.lentLetters.erase(lent);
  return true;
}

}  // namespace starsail
