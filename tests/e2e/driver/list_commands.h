// Commands on the program's report lists (list views).
#pragma once
#include "command_support.h"

namespace driver {

// rows NAME: one line per row, its cells joined by "|".
int listRows(const Args& a);
// headers NAME: each column's caption, its width and the width its caption needs; fails when a
// caption is cut or the columns reach past the list.
int headers(const Args& a);
// current-row NAME: the selected row, counted from 1; 0 when none is.
int currentRow(const Args& a);
// click-row NAME ROW: a click on that row (counted from 1), as the user would.
int clickRow(const Args& a);

}  // namespace driver
