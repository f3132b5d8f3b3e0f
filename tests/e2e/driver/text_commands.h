// Commands that type into the program's edit boxes and choose in its combo boxes.
#pragma once
#include "command_support.h"

namespace driver {

// set-text NAME TEXT: replaces the text of an edit box; the box tells the program as typing does.
int setText(const Args& a);
// choose NAME ITEM: makes item ITEM (counted from 1) of a combo box the chosen one, as a pick
// from its drop-down list does.
int chooseItem(const Args& a);

}  // namespace driver
