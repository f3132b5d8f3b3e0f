// Where Ghost reads the image from, when the only place for the copy lacks the room: the
// refusal names both figures, in the program's one unit.
#include <gtest/gtest.h>

#include <filesystem>

#include "handoff/image/image_placement.h"
#include "handoff/notice.h"
#include "platform/files.h"
#include "tests/fakes/fake_machine.h"

namespace starsail {
namespace {

constexpr std::uint64_t GiB = std::uint64_t(1) << 30;

TEST(ImagePlacement, ACopyWithoutRoomNamesWhatIsNeededAndWhatIsFree) {
  struct Case {
    const char* what;
    std::uint64_t storeFree;
    const char* storeRoot;
    std::string notice;  // empty: the copy goes to the store root
  };
  const Case cases[] = {
      {"1 GiB free for a 3 GiB image", GiB, "D:\\",
       "映像文件需要先复制到其它本地磁盘，需要3.15GB，但D:盘只有1.05GB可用，请清理D:盘，或将映像文件放到要还原的分区以外的本地磁盘后重试！"},
      {"one byte short", 3 * GiB - 1, "D:\\",
       "映像文件需要先复制到其它本地磁盘，需要3.15GB，但D:盘只有3.15GB可用，请清理D:盘，或将映像文件放到要还原的分区以外的本地磁盘后重试！"},
      {"room enough", 3 * GiB, "D:\\", ""},
      {"the store root is the stick itself: no place, no figures", 100 * GiB, "E:\\", std::string(notice::noPlaceForImage)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fake::resetMachine();
    fake::addDrive('D', {0, 2, 2, c.storeFree, 100 * GiB});
    fake::addDrive('E', {1, 1, 1, 100 * GiB, 128 * GiB});  // a USB stick: the DOS side cannot read it
    ASSERT_TRUE(writeWholeFile("E:\\WIN7.GHO", "GHOST"));
    std::filesystem::resize_file(fake::hostPath("E:\\WIN7.GHO"), 3 * GiB);  // sparse: no 3 GiB written
    const ImagePlacement placed = placeImage("E:\\WIN7.GHO", "C:", c.storeRoot, true);
    EXPECT_EQ(placed.check.notice, c.notice);
    EXPECT_EQ(placed.copyTo, c.notice.empty() ? "D:\\WIN7.GHO" : "");
  }
}

}  // namespace
}  // namespace starsail
