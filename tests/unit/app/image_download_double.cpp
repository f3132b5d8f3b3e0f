// The image download is the download page's; this test program records that it was started
// and with which key.
#include "tests/unit/app/image_download_double.h"

#include "download/image_download.h"
#include "state/app_state.h"

namespace starsail {

namespace test {
std::vector<std::string> downloadsStarted;
}

void startImageDownload() { test::downloadsStarted.push_back(appState().selectedSystem); }

}  // namespace starsail
