// Commands on the system's own dialogs the program opens (the file dialogs), which carry no
// layout names: their controls are found by control id, as the dialog templates number them.
#pragma once
#include "command_support.h"

namespace driver {

// dialog-type CAPTION ID TEXT: types TEXT into the edit box with that id of the visible dialog
// titled CAPTION (the file name box of a file dialog is 1148).
int dialogType(const Args& a);
// dialog-press CAPTION ID: presses the button with that id (1 is the dialog's OK button).
int dialogPress(const Args& a);

}  // namespace driver
