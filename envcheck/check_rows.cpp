/*
 * Maps row states to embedded pictures and brackets a row's work between a start and an end.
 */
#include "envcheck/check_rows.h"

#include <string>

#include "platform/payload.h"

namespace starsail {

void showRowPicture(CheckRow row, RowPicture picture) {
  // Indexed by the value of RowPicture, so the order must match the enum.
  static const char* const names[] = {"busy.gif", "ok.png", "fail.png"};
  row.picture.setPicture(std::string(payload(names[static_cast<int>(picture)])));
}

void beginRow(CheckRow row) {
  row.progress.setValue(0);
  showRowPicture(row, RowPicture::busy);
}

void finishRow(CheckRow row) {
  row.progress.setValue(100);
  showRowPicture(row, row.message.caption().empty() ? RowPicture::pass : RowPicture::fail);
}

}  // namespace starsail
