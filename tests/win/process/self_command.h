// Command lines that start this test program in one of its child modes, and scratch names.
#pragma once
#include <string>

namespace starsail::test {

// "\"<this exe>\" --child " + arguments.
std::string selfCommand(const std::string& arguments);

// A name no other test or run uses, for events and temporary files.
std::string uniqueName(const std::string& stem);

// A path in the temporary folder, UTF-8.
std::string tempPath(const std::string& fileName);

}  // namespace starsail::test
