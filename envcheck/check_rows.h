// The status pictures of a check row.
#pragma once
#include "envcheck/check_page.h"

namespace starsail {

enum class RowPicture { busy, pass, fail };

void showRowPicture(CheckRow row, RowPicture picture);

// Starts a row: progress 0 and the busy picture.
void beginRow(CheckRow row);

// Ends a row: progress 100, then pass when its message label is empty and fail otherwise.
void finishRow(CheckRow row);

}  // namespace starsail
