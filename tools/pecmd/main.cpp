// PECMD.EXE: of the PE command set only SHOW, which gives letterless partitions a temporary
// drive letter until the next restart.
#include "tools/cli/arguments.h"
#include "tools/letters/show_command.h"
#include "tools/win/letter_assign.h"

namespace {

// Handed to runShowCommand along with the parsed command. The target syntax and the exit codes
// described here must stay in step with parsePecmdArguments and that function.
constexpr const wchar_t* usage =
    L"PECMD - partition letters for this session\r\n"
    L"\r\n"
    L"Usage:\r\n"
    L"  PECMD SHOW <disk>:<partition>   give the partitions without a drive letter a temporary one\r\n"
    L"  PECMD /?                        this help; changes nothing\r\n"
    L"\r\n"
    L"  <disk>        disk number from 1 (\\\\.\\PhysicalDrive0 is disk 1), or -1 for every disk\r\n"
    L"  <partition>   partition number from 1, or -1 for every partition\r\n"
    L"  PECMD SHOW -1:-1 covers every partition of the fixed disks.\r\n"
    L"\r\n"
    L"Letters are taken from Z: downwards among those nobody uses, and last for this logon\r\n"
    L"session, until the next restart at the latest. Nothing is written to any disk. Partitions\r\n"
    L"that already have a letter or a mount folder are never touched, and neither are volumes\r\n"
    L"Windows cannot read. Each letter given is printed. Any other command prints this help and\r\n"
    L"changes nothing. Exit code: 0 when every partition got its letter (or none needed one),\r\n"
    L"1 when one could not, 2 after a wrong command line.\r\n";

}  // namespace

// The parsed command holds only an action and numbers, so nothing in it points back into argv.
// "SHOW 1:-1" arrives as AssignLetters with disk 1 and an empty partition field, "SHOW -1:-1" with
// both fields empty, and "SHOW 1" as a UsageError because the colon is missing.
int wmain(int argc, wchar_t** argv) {
  using namespace starsail::tools;
  return runShowCommand(parsePecmdArguments(argumentsAfterProgram(argc, argv)), usage);
}
