// SHOWDRIVE.EXE: drive letters for the partitions that have none, until the next restart.
#include "tools/cli/arguments.h"
#include "tools/letters/show_command.h"
#include "tools/win/letter_assign.h"

namespace {

// The exit codes promised here are produced by runShowCommand and assignTemporaryLetters, so this
// text and those functions have to change together.
constexpr const wchar_t* usage =
    L"SHOWDRIVE - gives every partition of the fixed disks that has no drive letter a temporary one\r\n"
    L"\r\n"
    L"Usage:\r\n"
    L"  SHOWDRIVE        give the letters\r\n"
    L"  SHOWDRIVE /?     this help; changes nothing\r\n"
    L"\r\n"
    L"Letters are taken from Z: downwards among those nobody uses, and last for this logon\r\n"
    L"session, until the next restart at the latest. Nothing is written to any disk. Partitions\r\n"
    L"that already have a letter or a mount folder are never touched, and neither are volumes\r\n"
    L"Windows cannot read. Each letter given is printed. Exit code: 0 when every partition got\r\n"
    L"its letter (or none needed one), 1 when one could not, 2 after a wrong command line.\r\n";

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace starsail::tools;
  // The result becomes the exit code of the process. The usage text goes along because
  // runShowCommand prints it in two cases: on request, ending in 0, and after a wrong command
  // line, ending in 2.
  return runShowCommand(parseShowDriveArguments(argumentsAfterProgram(argc, argv)), usage);
}
