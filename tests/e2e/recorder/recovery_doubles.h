// What the recorder does as the programs the recovery environment's agent runs, beyond
// recording them: dism writes a few files of the applied tree and prints DISM's progress,
// mountvol gives the folder that plays the EFI system partition a drive letter and takes it
// back, wpeutil restarts (under Wine: ends every process of the prefix, as a restart does).
#pragma once
#include <string>

namespace recorder {

// Acts as the program `name` ("dism.exe", …) for the command line; false when the name is none
// of these programs.
bool actAsRecoveryProgram(const std::wstring& name, const std::wstring& commandLine);

}  // namespace recorder
