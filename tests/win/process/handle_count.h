// How many handles this process holds. GetProcessHandleCount cannot tell (Wine answers 0), so
// this counts the process's entries in the system handle table.
#pragma once

namespace starsail::test {

// -1 when the table cannot be read.
int openHandleCount();

}  // namespace starsail::test
