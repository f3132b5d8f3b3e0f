// The catalogue loader on the fake machine's network with a delay added to every request: how
// long a list of items with two pictures each takes to reach "状态：就绪", fetching the
// pictures one after the other and ahead in parallel.
// Usage: catalogue_load [ITEMS] [DELAY_MS]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "catalogue/catalogue_loader.h"
#include "platform/kit/ui_thread.h"
#include "platform/kit/window.h"
#include "state/settings.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

const kit::ControlSpec controls[] = {
    {"list", kit::Kind::iconList, "", 0, 0, 0, 640, 344, ""},
    {"status", kit::Kind::superButton, "", 0, 345, 1, 119, 26, "状态：就绪"},
};

void serveSlowly(const std::string& url, std::string body, int delayMs) {
  fake::machine().httpAnswers[url] = [body, delayMs](const std::string&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    return body;
  };
}

// Seconds until the list is loaded and the status reads ready; -1 when it did not end so.
double timeLoad(int items, int pictureFetches) {
  kit::WindowModel window({"bench", "", 0, 0, 640, 450}, controls);
  kit::Control list = window.control("list"), status = window.control("status");
  const auto start = std::chrono::steady_clock::now();
  loadCatalogue(CatalogueKind::software, {list, status}, pictureFetches);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  const bool complete = list.iconItemCount() == items && status.caption() == catalogueReadyText;
  return complete ? took.count() : -1;
}

}  // namespace
}  // namespace starsail

int main(int argc, char** argv) {
  using namespace starsail;
  const int items = argc > 1 ? std::atoi(argv[1]) : 30;
  const int delayMs = argc > 2 ? std::atoi(argv[2]) : 100;
  fake::resetMachine();
  kit::initialise();
  std::string text;
  for (int i = 1; i <= items; ++i) {
    const std::string id = std::to_string(i), picture = "http://pics.bench/" + id + ".png",
                      small = "http://pics.bench/s" + id + ".png";
    serveSlowly(picture, std::string(20000, 'P'), delayMs);
    serveSlowly(small, std::string(3000, 'S'), delayMs);
    text += (i > 1 ? "||" : "") + picture + "|软件" + id + "|说明|大小|版本|" + small + "|下载|http://dl.bench/" + id;
  }
  serveSlowly(settings().catalogueBaseUrl + catalogueList(CatalogueKind::software).path, text, delayMs);
  const double sequential = timeLoad(items, 1);
  const double parallel = timeLoad(items, defaultPictureFetches);
  std::printf("items=%d delay_ms=%d requests=%d sequential_s=%.3f parallel_s=%.3f fetches=%d\n", items, delayMs,
              2 * items + 1, sequential, parallel, defaultPictureFetches);
  return sequential < 0 || parallel < 0 ? 1 : 0;
}
