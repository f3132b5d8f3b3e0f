// The catalogue loader on the fake machine's network with a delay added to every request.
//   catalogue_load [ITEMS] [DELAY_MS]: how long a list of items with two pictures each takes
//     until it is complete ("状态：就绪", every item shown) and until its last picture, with one
//     picture request at a time and with the parallel fetch.
//   catalogue_load ITEMS DELAY_MS missing: a list whose pictures all answer 404; how long until
//     the list is complete (the pictures, which come after it, are not waited for).
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "catalogue/catalogue_loader.h"
#include "platform/kit/ui_thread.h"
#include "platform/kit/window.h"
#include "state/settings.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

using Clock = std::chrono::steady_clock;

const kit::ControlSpec controls[] = {
    {"list", kit::Kind::iconList, "", 0, 0, 0, 640, 344, ""},
    {"status", kit::Kind::superButton, "", 0, 345, 1, 119, 26, "状态：就绪"},
};

// Pictures are asked for only once the list is complete: the first picture request marks it.
struct ListComplete {
  std::mutex lock;
  std::condition_variable reached;
  std::optional<Clock::time_point> at;
  void mark() {
    std::lock_guard guard(lock);
    if (!at) at = Clock::now();
    reached.notify_all();
  }
};

ListComplete& listComplete() {
  static ListComplete shared;
  return shared;
}

void pause(int delayMs) { std::this_thread::sleep_for(std::chrono::milliseconds(delayMs)); }

void servePicture(const std::string& url, std::string body, int delayMs, bool missing) {
  fake::machine().httpResponses[url] = [body, delayMs, missing](const std::string&) {
    listComplete().mark();
    pause(delayMs);
    return missing ? HttpAnswer{HttpFailure::none, 404, {}, "not found"} : HttpAnswer{HttpFailure::none, 200, {}, body};
  };
}

std::string serveCatalogue(int items, int delayMs, bool missing) {
  std::string text;
  for (int i = 1; i <= items; ++i) {
    const std::string id = std::to_string(i), picture = "http://pics.bench/" + id + ".png",
                      small = "http://pics.bench/s" + id + ".png";
    servePicture(picture, std::string(20000, 'P'), delayMs, missing);
    servePicture(small, std::string(3000, 'S'), delayMs, missing);
    text += (i > 1 ? "||" : "") + picture + "|软件" + id + "|说明|大小|版本|" + small + "|下载|http://dl.bench/" + id;
  }
  fake::machine().httpAnswers[settings().catalogueBaseUrl + catalogueList(CatalogueKind::software).path] =
      [text, delayMs](const std::string&) {
        pause(delayMs);
        return text;
      };
  return text;
}

struct Timing {
  double listSeconds = -1;   // until the list was complete
  double totalSeconds = -1;  // until the last picture
};

Timing timeLoad(int items, int pictureFetches) {
  kit::WindowModel window({"bench", "", 0, 0, 640, 450}, controls);
  kit::Control list = window.control("list"), status = window.control("status");
  listComplete().at.reset();
  const Clock::time_point start = Clock::now();
  loadCatalogue(CatalogueKind::software, {list, status}, pictureFetches);
  const Clock::time_point end = Clock::now();
  if (list.iconItemCount() != items || status.caption() != catalogueReadyText) return {};
  const Clock::time_point complete = listComplete().at.value_or(end);
  return {std::chrono::duration<double>(complete - start).count(), std::chrono::duration<double>(end - start).count()};
}

// The list's time alone: the loader runs on, fetching its pictures, while this returns.
double timeListOnly(int items) {
  static kit::WindowModel window({"bench", "", 0, 0, 640, 450}, controls);
  kit::Control list = window.control("list"), status = window.control("status");
  const Clock::time_point start = Clock::now();
  std::thread([list, status] { loadCatalogue(CatalogueKind::software, {list, status}); }).detach();
  ListComplete& complete = listComplete();
  std::unique_lock guard(complete.lock);
  complete.reached.wait(guard, [&] { return complete.at.has_value(); });
  const bool whole = list.iconItemCount() == items && status.caption() == catalogueReadyText;
  return whole ? std::chrono::duration<double>(*complete.at - start).count() : -1;
}

}  // namespace
}  // namespace starsail

int main(int argc, char** argv) {
  using namespace starsail;
  const int items = argc > 1 ? std::atoi(argv[1]) : 30;
  const int delayMs = argc > 2 ? std::atoi(argv[2]) : 100;
  const bool missing = argc > 3 && std::string(argv[3]) == "missing";
  fake::resetMachine();
  kit::initialise();
  serveCatalogue(items, delayMs, missing);
  if (missing) {
    const double list = timeListOnly(items);
    std::printf("items=%d delay_ms=%d pictures=missing list_s=%.3f\n", items, delayMs, list);
    std::fflush(stdout);
    std::_Exit(list < 0 ? 1 : 0);  // the pictures are not waited for
  }
  const Timing sequential = timeLoad(items, 1);
  const Timing parallel = timeLoad(items, defaultPictureFetches);
  std::printf("items=%d delay_ms=%d requests=%d list_s=%.3f sequential_s=%.3f parallel_s=%.3f fetches=%d\n", items,
              delayMs, 2 * items + 1, parallel.listSeconds, sequential.totalSeconds, parallel.totalSeconds,
              defaultPictureFetches);
  return sequential.totalSeconds < 0 || parallel.totalSeconds < 0 ? 1 : 0;
}
