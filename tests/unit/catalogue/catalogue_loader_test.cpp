/*
 * Runs the catalogue loader against a fake server and a headless window, then reads back what the
 * window's controls hold. A test serves a list file, calls load(), and checks items, status text,
 * boxes or requests. Items are added from the text first and their pictures fetched afterwards in
 * parallel, so some tests use locks and blocking answers to fix the order of events. Links of
 * loaded items are opened through the fake shell, which records them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "catalogue/catalogue_loader.h"
#include "platform/kit/events.h"
#include "platform/kit/ui_thread.h"
#include "platform/kit/window.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/headless_kit.h"
#include "tests/support/fake_server.h"
#include "util/codepage.h"

namespace starsail {
namespace {

const kit::ControlSpec listControls[] = {
    {"list", kit::Kind::iconList, "", 0, 0, 0, 640, 344, ""},
    {"status", kit::Kind::superButton, "", 0, 345, 1, 119, 26, "状态：就绪"},
};

// One record of the software list with its two pictures served.
std::string record(int n) {
  const std::string id = std::to_string(n);
  return "http://pics/" + id + ".png|软件" + id + "|说明" + id + "|大小" + id + "|版本" + id + "|http://pics/s" + id +
         ".png|下载|http://dl.example/" + id;
}

// Builds the window and the two controls the loader writes to. Members are initialised in the
// order they are declared, so window has to stand before list and status, which are taken from it.
class CatalogueLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetMachine();
    fake::resetKit();
    kit::initialise();
    // Pictures exist for 1 to 4 only; record(9) is used where one must be missing.
    for (int n = 1; n <= 4; ++n) {
      test::answer("http://pics/" + std::to_string(n) + ".png", "PNG" + std::to_string(n));
      test::answer("http://pics/s" + std::to_string(n) + ".png", "SMALL" + std::to_string(n));
    }
  }
  void serveList(const std::string& utf8) { test::serve("/Daruze/starsail/bibei.txt", toCodePage936(utf8)); }
  bool load(int fetches = defaultPictureFetches) {
    return loadCatalogue(CatalogueKind::software, {list, status}, fetches);
  }
  std::string picture(int item, int element) {
    // Items count from 1 and the vector from 0, hence the minus one; the element number goes in
    // unchanged. front() is the list because it comes first in listControls.
    return window.controls().front().iconItems.at(std::size_t(item - 1)).pictures.at(element);
  }

  kit::WindowModel window{{"test", "", 0, 0, 640, 450}, listControls};
  kit::Control list = window.control("list");
  kit::Control status = window.control("status");
};

// The eight fields of a record become elements 1 to 8 in the same order; 1 and 6 are pictures, the
// others text.
TEST_F(CatalogueLoaderTest, ThreeRecordsBecomeThreeCompleteItemsInOrder) {
  serveList(record(1) + "||" + record(2) + "||" + record(3));
  ASSERT_TRUE(load());
  ASSERT_EQ(list.iconItemCount(), 3);
  EXPECT_EQ(list.elementCount(), 8);
  for (int item = 1; item <= 3; ++item) {
    const std::string id = std::to_string(item);
    EXPECT_EQ(picture(item, 1), "PNG" + id);
    EXPECT_EQ(list.elementText(item, 2), "软件" + id);
    EXPECT_EQ(list.elementText(item, 5), "版本" + id);
    EXPECT_EQ(picture(item, 6), "SMALL" + id);
    EXPECT_EQ(list.elementText(item, 7), "下载");
    EXPECT_EQ(list.elementText(item, 8), "http://dl.example/" + id);
  }
  EXPECT_EQ(status.caption(), "状态：就绪");
  EXPECT_TRUE(fake::kit().boxes.empty());
}

TEST_F(CatalogueLoaderTest, ElementLayoutOfEachList) {
  const auto& system = catalogueList(CatalogueKind::systems).elements;
  EXPECT_EQ(system[0].height, 70);
  EXPECT_EQ(system[6].left, 532);
  EXPECT_EQ(system[7].kind, 6);
  EXPECT_EQ(catalogueList(CatalogueKind::software).elements[2].height, 90);
  EXPECT_EQ(catalogueList(CatalogueKind::tools).elements[0].left, 1);
  serveList(record(1));
  load();
  const auto& defined = window.controls().front().elements;
  ASSERT_EQ(defined.size(), 8u);
  EXPECT_EQ(defined[6].left, 530);
  EXPECT_EQ(defined[6].align, 4);
  EXPECT_EQ(defined[7].left, 650);
}

TEST_F(CatalogueLoaderTest, ASevenFieldRecordStopsWithTheMessageAndKeepsTheLoadingText) {
  serveList(record(1) + "||a|b|c|d|e|f|g||" + record(3));
  load();
  // Record 1 was added before the loader reached the record with seven fields, and it stays.
  EXPECT_EQ(list.iconItemCount(), 1);
  ASSERT_EQ(fake::kit().boxes.size(), 1u);
  EXPECT_EQ(fake::kit().boxes[0].title, "温馨提示");
  EXPECT_EQ(fake::kit().boxes[0].text, "获取软件列表失败，请重试！");
  EXPECT_EQ(status.caption(), "状态：获取必备软件");
  // The records after the broken one are not shown, so their pictures are not fetched.
  EXPECT_EQ(test::requestsOf("http://pics/3.png"), 0);
}

TEST_F(CatalogueLoaderTest, ATrailingSeparatorAddsNoItemAndNoMessage) {
  serveList(record(1) + "||" + record(2) + "||");
  load();
  EXPECT_EQ(list.iconItemCount(), 2);
  EXPECT_TRUE(fake::kit().boxes.empty());
  EXPECT_EQ(status.caption(), "状态：就绪");
}

TEST_F(CatalogueLoaderTest, AnUnreachableServerLeavesTheListEmptyWithoutAMessage) {
  // Nothing is served yet, so the fetch yields no text. That counts as an empty list, unlike a
  // malformed record, which raises the box.
  load();
  EXPECT_EQ(list.iconItemCount(), 0);
  EXPECT_TRUE(fake::kit().boxes.empty());
  EXPECT_EQ(status.caption(), "状态：就绪");
  serveList(record(1));
  load();  // the next trigger loads it
  EXPECT_EQ(list.iconItemCount(), 1);
  EXPECT_EQ(list.elementCount(), 8);  // the elements are defined once
}

TEST_F(CatalogueLoaderTest, AMissingPictureStillAddsTheItem) {
  serveList(record(1) + "||" + record(9));
  load();
  ASSERT_EQ(list.iconItemCount(), 2);
  EXPECT_EQ(picture(2, 1), "");
  EXPECT_EQ(list.elementText(2, 2), "软件9");
}

TEST_F(CatalogueLoaderTest, PicturesAreFetchedInParallelYetItemsComeInOrder) {
  serveList(record(1) + "||" + record(2) + "||" + record(3));
  // The first picture answers only once a second request is in flight: a loader that fetched
  // one picture after the other would never get here.
  std::mutex lock;
  std::condition_variable change;
  int inFlight = 0;
  bool overlapped = false;
  fake::machine().httpAnswers["http://pics/1.png"] = [&](const std::string&) {
    std::unique_lock guard(lock);
    ++inFlight;
    change.notify_all();
    // wait_for gives up the lock while it waits, so the other handler can get in and raise the
    // count from 1 to 2. The 60 second limit makes a loader without parallel fetches fail the
    // check below instead of hanging.
    overlapped = change.wait_for(guard, std::chrono::seconds(60), [&] { return inFlight >= 2; });
    --inFlight;
    return std::string("PNG1");
  };
  fake::machine().httpAnswers["http://pics/s3.png"] = [&](const std::string&) {
    std::lock_guard guard(lock);
    ++inFlight;
    change.notify_all();
    return std::string("SMALL3");
  };
  load();
  EXPECT_TRUE(overlapped);
  ASSERT_EQ(list.iconItemCount(), 3);
  EXPECT_EQ(picture(1, 1), "PNG1");
  EXPECT_EQ(picture(3, 6), "SMALL3");
  EXPECT_EQ(list.elementText(2, 2), "软件2");
}

// Thousands of records whose pictures are all missing: every item is listed and the status
// reads ready before the first picture is asked for; each missing picture costs one request.
TEST_F(CatalogueLoaderTest, AListOfFiveThousandIsCompleteBeforeAnyPicture) {
  constexpr int items = 5000;
  std::string text;
  // Atomic because the answers may run on several fetching threads at once. Early requests are
  // counted there and checked after the load.
  std::atomic<int> asked = 0, askedEarly = 0;
  for (int n = 1; n <= items; ++n) {
    const std::string id = std::to_string(n);
    text += (n > 1 ? "||" : "") + std::string("http://big/") + id + ".png|系统" + id + "|b|c|d|http://big/s" + id +
            ".png|安装|key" + id;
    for (const std::string url : {"http://big/" + id + ".png", "http://big/s" + id + ".png"}) {
      fake::machine().httpResponses[url] = [&](const std::string&) {
        ++asked;
        if (list.iconItemCount() != items || status.caption() != "状态：就绪") ++askedEarly;
        return HttpAnswer{HttpFailure::none, 404, {}, "not found"};
      };
    }
  }
  serveList(text);
  ASSERT_TRUE(load());
  EXPECT_EQ(list.iconItemCount(), items);
  EXPECT_EQ(list.elementText(items, 2), "系统5000");
  EXPECT_EQ(list.elementText(items, 8), "key5000");
  EXPECT_EQ(status.caption(), "状态：就绪");
  EXPECT_EQ(asked, 2 * items);
  EXPECT_EQ(askedEarly, 0);
  // One request for the list and two per item, 10001 in all, so a 404 is not tried again.
  EXPECT_EQ(fake::machine().httpRequests.size(), std::size_t(1 + 2 * items));
  EXPECT_EQ(picture(items, 1), "");
}

TEST_F(CatalogueLoaderTest, ASecondLoadOfTheSameListWhileTheFirstRunsDoesNothing) {
  serveList(record(1) + "||" + record(2));
  std::mutex lock;
  std::condition_variable change;
  bool requested = false, released = false;
  fake::machine().httpAnswers["http://pics/1.png"] = [&](const std::string&) {
    std::unique_lock guard(lock);
    requested = true;
    change.notify_all();
    change.wait(guard, [&] { return released; });
    return std::string("PNG1");
  };
  std::thread first([&] { load(); });
  {
    std::unique_lock guard(lock);
    // Only when the request has arrived is the first load surely running; calling earlier could
    // let the second load win.
    change.wait(guard, [&] { return requested; });
  }
  // Must return without waiting: the first load is released further down, so a call that waited
  // for it would hang the test.
  EXPECT_FALSE(load());
  {
    std::lock_guard guard(lock);
    released = true;
  }
  change.notify_all();
  first.join();
  EXPECT_EQ(list.iconItemCount(), 2);
  // released is still true, so the blocking answer returns at once this time.
  EXPECT_TRUE(load());  // once the first has finished, the list can load again
}

TEST_F(CatalogueLoaderTest, OnlyTheButtonOfAnItemOpensItsLinkAndOnlyAWebLink) {
  // One web link, one local program, and one web link with a blank before it and a line break
  // after it, which stays in field 8 until the link is opened.
  serveList(record(1) + "||p|a|b|c|d|s|下载|C:\\Windows\\system32\\cmd.exe||p|a|b|c|d|s|下载| https://x.example/y \r\n");
  load();
  ASSERT_EQ(list.iconItemCount(), 3);
  // Element 2 is the name and opens nothing; 7 is the button. The local path of item 2 is dropped,
  // and the third link arrives trimmed.
  openCatalogueItemLink(list, 1, 2);
  EXPECT_TRUE(fake::machine().shellOpened.empty());
  openCatalogueItemLink(list, 1, 7);
  openCatalogueItemLink(list, 2, 7);
  openCatalogueItemLink(list, 3, 7);
  EXPECT_EQ(fake::machine().shellOpened, (std::vector<std::string>{"http://dl.example/1", "https://x.example/y"}));
}

}  // namespace
}  // namespace starsail
