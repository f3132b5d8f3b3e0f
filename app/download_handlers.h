// The page "文件下载": its controls bound to the download routines, and 时钟1 to the poll.
#pragma once

namespace starsail {

void installDownloadHandlers();

}  // namespace starsail
