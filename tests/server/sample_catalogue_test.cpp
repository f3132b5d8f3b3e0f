// The sample catalogue in server/sample, served as the demo serves it: every file byte for
// byte, lists in the record format the program parses, and every picture, key and link in the
// lists answered by the server.

#include <gtest/gtest.h>

#include <vector>

#include "running_server.h"
#include "tests/support/temp_folder.h"
#include "text_encoding.h"

namespace starsail::server {
namespace {

namespace fs = std::filesystem;
using starsail::testing::readFile;
using testing::RunningServer;

const fs::path sampleDir = STARSAIL_SERVER_SAMPLE_DIR;
const fs::path catalogueDir = sampleDir / "root/Daruze/starsail";
constexpr std::string_view sampleBase = "http://127.0.0.1:8080/";

// Keeps empty parts, and n separators give n + 1 parts: "a||b" split at "|" gives "a", "" and "b",
// while an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, std::string_view separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size()) {
    parts.push_back(text.substr(start, at - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}

// The path part of one of the sample's own URLs, which name the default address.
std::string localPath(const std::string& url) {
  EXPECT_EQ(url.substr(0, sampleBase.size()), sampleBase) << url;
  return "/" + url.substr(sampleBase.size());
}

class SampleCatalogueTest : public ::testing::Test {
 protected:
  RunningServer server{sampleDir / "root", readFile(sampleDir / "keys.txt")};

  // The file is read from disk at the time of the check, so the sample can change without the
  // expected bytes being edited here.
  void expectServedAsOnDisk(const std::string& path, const fs::path& file, const char* type) {
    const auto answer = server.get(path);
    EXPECT_EQ(answer.status, 200) << path;
    EXPECT_EQ(answer.body, readFile(file)) << path;
    EXPECT_EQ(answer.header("Content-Type"), type) << path;
  }

  // Returns the records of a list, each as its fields in UTF-8. Decoding comes before splitting,
  // since a "|" byte may be the second half of a double-byte character. Records are split at "||"
  // first; splitting at "|" first would leave an empty field between them.
  std::vector<std::vector<std::string>> records(const char* list) {
    const auto text = utf8FromCp936(readFile(catalogueDir / list));
    EXPECT_TRUE(text.has_value()) << list << " is not in code page 936";
    std::vector<std::vector<std::string>> result;
    // A list that fails to decode becomes one record with one empty field, so callers still get a
    // result after the failure is reported.
    for (const auto& record : split(text.value_or(""), "||")) result.push_back(split(record, "|"));
    return result;
  }
};

TEST_F(SampleCatalogueTest, ServesEveryCatalogueFileByteForByte) {
  for (const char* name : {"systemlist.txt", "bibei.txt", "tools.txt", "updata.ini", "updatalog.txt",
                           "updataurl.txt", "share.txt"}) {
    expectServedAsOnDisk(std::string("/Daruze/starsail/") + name, catalogueDir / name, "text/plain; charset=gbk");
  }
}

TEST_F(SampleCatalogueTest, ListsHoldThreeRecordsOfEightFieldsWhosePicturesAreServed) {
  for (const char* list : {"systemlist.txt", "bibei.txt", "tools.txt"}) {
    SCOPED_TRACE(list);
    const std::string bytes = readFile(catalogueDir / list);
    EXPECT_EQ(bytes.find_first_of("\r\n"), std::string::npos) << "a line break would join a field";
    const auto all = records(list);
    // The counts are fatal checks because the code below indexes the fields directly.
    ASSERT_EQ(all.size(), 3u);
    for (const auto& fields : all) {
      ASSERT_EQ(fields.size(), 8u) << fields.front();
      for (const auto& field : fields) EXPECT_FALSE(field.empty()) << fields[1];
      // Fields 0 and 5 hold the picture URLs.
      for (const std::size_t picture : {0, 5}) {
        const std::string path = localPath(fields[picture]);
        // The leading slash is dropped because joining a filesystem path with an absolute one
        // would discard sampleDir.
        expectServedAsOnDisk(path, sampleDir / "root" / path.substr(1), "image/png");
      }
    }
  }
}

TEST_F(SampleCatalogueTest, EverySystemKeyResolvesToAServedImage) {
  for (const auto& fields : records("systemlist.txt")) {
    SCOPED_TRACE(fields[7]);
    // In the system list the last field is a catalogue key, which goes into the query followed by
    // the marker the resolver looks for.
    const auto answer = server.get("/v/down.php?u=" + fields[7] + ".undefined.abc");
    ASSERT_EQ(answer.status, 302);
    const std::string location = answer.header("Location");
    const std::string base = "http://127.0.0.1:" + std::to_string(server.port());
    ASSERT_EQ(location.substr(0, base.size()), base);
    // HEAD gives the length without transferring the image, which is at least 1 MiB.
    const auto image = server.head(location.substr(base.size()));
    EXPECT_EQ(image.status, 200);
    // The 6 skips "&size=" itself. The size is the last part of the link, so the rest of the
    // string is the number, compared as text with the length the server reports.
    EXPECT_EQ(location.substr(location.find("&size=") + 6), image.header("Content-Length"));
    EXPECT_GE(std::stoull(image.header("Content-Length")), 1024u * 1024u);
  }
}

TEST_F(SampleCatalogueTest, SoftwareAndToolItemsLinkToWebAddresses) {
  for (const char* list : {"bibei.txt", "tools.txt"}) {
    for (const auto& fields : records(list)) {
      EXPECT_EQ(fields[7].substr(0, 8), "https://") << list << ": " << fields[7];
    }
  }
}

TEST_F(SampleCatalogueTest, UpdateFilesAnnounceNoNewerVersionAndLinkToServedPages) {
  // An exact comparison, so even a trailing line break in the file would fail.
  EXPECT_EQ(readFile(catalogueDir / "updata.ini"), "1.5.0.1");
  for (const char* name : {"updataurl.txt", "share.txt"}) {
    const std::string link = readFile(catalogueDir / name);
    // The whole file is the link, so a line break or space would become part of the address.
    EXPECT_EQ(link.find_first_of("\r\n "), std::string::npos) << name;
    EXPECT_EQ(server.get(localPath(link)).status, 200) << link;
  }
  const auto log = utf8FromCp936(readFile(catalogueDir / "updatalog.txt"));
  ASSERT_TRUE(log.has_value());
  EXPECT_NE(log->find("1.5.0.1"), std::string::npos);
}

// A double-byte character whose second byte is "|" (0x7C) must not split a field: the sample
// carries such characters so the program's list parsing is exercised by the demo as well.
TEST_F(SampleCatalogueTest, SomeRecordsBreakWhenSplitAsBytes) {
  for (const char* list : {"systemlist.txt", "tools.txt"}) {
    bool broken = false;
    for (const auto& record : split(readFile(catalogueDir / list), "||")) {
      // Eight fields mean seven separators. A character with 0x7C as its second byte adds one
      // more, so a record holding one such character inside a field comes apart into nine pieces.
      // One broken record is enough for the list to pass.
      broken = broken || split(record, "|").size() != 8;
    }
    EXPECT_TRUE(broken) << list;
  }
}

}  // namespace
}  // namespace starsail::server
