// Files over HTTP: whole, by range, HEAD, validators, and requests that try to leave the root.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <regex>

#include "file_times.h"
#include "running_server.h"
#include "tests/support/temp_folder.h"

namespace starsail::server {
namespace {

namespace fs = std::filesystem;
using testing::RunningServer;
using testing::setModified;
using starsail::testing::TempFolder;

// 1000 bytes that differ from their neighbours, so a wrong offset shows.
std::string sampleBytes() {
  std::string bytes(1000, '\0');
  // The i / 256 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte 256
  // is (1792 + 1) & 0xFF = 1. A body read 256 bytes too early or too late therefore differs as
  // well.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
  return bytes;
}

// Compares bodies without printing kilobytes of binary on a mismatch.
::testing::AssertionResult sameBytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  // When one body is the beginning of the other, the loop stops at the shorter length, so a body
  // cut to 100 bytes reports offset 100.
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return ::testing::AssertionFailure() << actual.size() << " bytes instead of " << expected.size()
                                       << ", first difference at offset " << at;
}

// The order of the members matters. The folder exists before the files are written, bytes is
// filled before image stores it, and the server starts last, on a root that is already complete.
// Destruction runs the other way, so the server goes before the folder it serves.
class FileHttpTest : public ::testing::Test {
 protected:
  TempFolder temp;
  const std::string bytes = sampleBytes();
  const fs::path image = temp.write("root/images/disk.GHO", bytes);
  // Lies beside the root, not in it; its text must not turn up in an answer.
  const fs::path outside = temp.write("outside.txt", "secret");
  const fs::path list = temp.write("root/Daruze/starsail/systemlist.txt", "a|b");
  RunningServer server{temp.path() / "root", ""};
};

TEST_F(FileHttpTest, AnswersRangesWithTheRightBytesAndHeaders) {
  // first and count pick the expected body out of bytes. An end past the file is clipped, so
  // 990-5000 gives the 10 bytes 990 to 999, and a suffix longer than the file gives all of it,
  // still as 206. A start at or past the size is a 416 with an empty body. Several ranges, or a
  // number too large to read, give the whole file with 200.
  const struct {
    const char* range;
    int status;
    const char* contentRange;
    std::size_t first;
    std::size_t count;
  } cases[] = {
      {nullptr, 200, "", 0, 1000},
      {"bytes=0-99", 206, "bytes 0-99/1000", 0, 100},
      {"bytes=900-", 206, "bytes 900-999/1000", 900, 100},
      {"bytes=-100", 206, "bytes 900-999/1000", 900, 100},
      {"bytes=999-999", 206, "bytes 999-999/1000", 999, 1},
      {"bytes=990-5000", 206, "bytes 990-999/1000", 990, 10},
      {"bytes=-5000", 206, "bytes 0-999/1000", 0, 1000},
      {"bytes=0-1,5-6", 200, "", 0, 1000},
      {"bytes=1000-", 416, "bytes */1000", 0, 0},
      {"bytes=5000-6000", 416, "bytes */1000", 0, 0},
      // Not one well-formed byte range: ignored, the whole file.
      {"bytes=5-2", 200, "", 0, 1000},
      {"bytes=a-5", 200, "", 0, 1000},
      {"bytes=0-1,5-2", 200, "", 0, 1000},
      {"items=0-5", 200, "", 0, 1000},
      {"bytes=99999999999999999999-", 200, "", 0, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range ? c.range : "no range");
    const auto answer = server.get("/images/disk.GHO", c.range ? std::string("Range: ") + c.range + "\r\n" : "");
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.header("Content-Range"), c.contentRange);
    EXPECT_EQ(answer.header("Content-Length"), std::to_string(c.count));
    EXPECT_TRUE(sameBytes(answer.body, bytes.substr(c.first, c.count)));
    EXPECT_EQ(answer.header("Accept-Ranges"), "bytes");
  }
}

TEST_F(FileHttpTest, HeadSendsTheHeadersOfGetWithoutABody) {
  // The three cases cover the answers 200, 206 and 416, as byte 2000 is past the end of the
  // 1000-byte file.
  for (const char* range : {"", "Range: bytes=100-199\r\n", "Range: bytes=2000-\r\n"}) {
    SCOPED_TRACE(range);
    const auto get = server.get("/images/disk.GHO", range);
    const auto head = server.head("/images/disk.GHO", range);
    EXPECT_EQ(head.status, get.status);
    for (const char* name : {"Content-Length", "Content-Range", "Content-Type", "ETag", "Last-Modified"}) {
      // Content-Length must be that of the body GET would send, 100 for bytes=100-199, although
      // HEAD sends none.
      EXPECT_EQ(head.header(name), get.header(name)) << name;
    }
    EXPECT_EQ(head.body, "");
  }
}

TEST_F(FileHttpTest, ValidatorsStayWhileTheFileStaysAndChangeWithIt) {
  setModified(image, 1700000000);
  const auto first = server.head("/images/disk.GHO");
  const auto again = server.head("/images/disk.GHO");
  // The whole value must be a non-empty quoted string. A weak tag, which starts with W/, would not
  // match, and If-Range accepts only strong ones.
  EXPECT_TRUE(std::regex_match(first.header("ETag"), std::regex("\"[^\"]+\"")));
  EXPECT_EQ(first.header("Last-Modified"), "Tue, 14 Nov 2023 22:13:20 GMT");
  EXPECT_EQ(again.header("ETag"), first.header("ETag"));
  EXPECT_EQ(again.header("Last-Modified"), first.header("Last-Modified"));

  // Same size, new contents and time: a resuming client must not mix the two.
  std::string changed = bytes;
  // Byte 0 changes from 0x00 to 0x55 and the length stays 1000, so the size cannot give the change
  // away.
  changed[0] ^= 0x55;
  temp.write("root/images/disk.GHO", changed);
  // Has to follow the write, which sets the time to the present. HTTP dates count whole seconds,
  // so the two versions are set 100 seconds apart.
  setModified(image, 1700000100);
  const auto after = server.head("/images/disk.GHO");
  EXPECT_NE(after.header("ETag"), first.header("ETag"));
  EXPECT_NE(after.header("Last-Modified"), first.header("Last-Modified"));

  // The tag belongs to the old contents, so the range is dropped and the client gets the new file
  // from its first byte.
  const auto staleResume =
      server.get("/images/disk.GHO", "Range: bytes=500-\r\nIf-Range: " + first.header("ETag") + "\r\n");
  EXPECT_EQ(staleResume.status, 200);
  EXPECT_TRUE(sameBytes(staleResume.body, changed));
  const auto byEtag =
      server.get("/images/disk.GHO", "Range: bytes=500-\r\nIf-Range: " + after.header("ETag") + "\r\n");
  EXPECT_EQ(byEtag.status, 206);
  EXPECT_TRUE(sameBytes(byEtag.body, changed.substr(500)));
  // If-Range takes a date as well as a tag; the file's current Last-Modified lets the range
  // through.
  const auto byDate =
      server.get("/images/disk.GHO", "Range: bytes=500-\r\nIf-Range: " + after.header("Last-Modified") + "\r\n");
  EXPECT_EQ(byDate.status, 206);
}

TEST_F(FileHttpTest, SendsTypesByKind) {
  EXPECT_EQ(server.head("/images/disk.GHO").header("Content-Type"), "application/octet-stream");
  EXPECT_EQ(server.head("/Daruze/starsail/systemlist.txt").header("Content-Type"), "text/plain; charset=gbk");
}

TEST_F(FileHttpTest, NeverServesAnythingOutsideTheRoot) {
  // The link's own path is inside the root and only its target is outside, so checking the text of
  // the request path would not be enough.
  fs::create_symlink(outside, temp.path() / "root/images/link.txt");
  // The dot segments come plain, escaped in either letter case, and with escaped slashes, which
  // form a path only after decoding. The last target would name the real image if the path were
  // cut at its zero byte.
  for (const char* target : {
           "/../outside.txt",
           "/images/../../outside.txt",
           "/%2e%2e/outside.txt",
           "/images/..%2f..%2foutside.txt",
           "/images/%2E%2E%2F%2E%2E%2Foutside.txt",
           "/images/link.txt",
           "//outside.txt",
           "/images/disk.GHO%00.txt",
       }) {
    const auto answer = server.get(target);
    // Which refusal is given is left open; what counts is that none of these is answered as a
    // file.
    EXPECT_TRUE(answer.status == 404 || answer.status == 400 || answer.status == 403)
        << target << " answered " << answer.status;
    EXPECT_EQ(answer.body.find("secret"), std::string::npos) << target;
  }
  // Joining a folder and an absolute path with std::filesystem gives the absolute path alone, so a
  // server that did so here would leave its root.
  const std::string absolute = "/" + outside.string();
  EXPECT_EQ(server.get(absolute).status, 404);
}

// A Range header asks for part of a file; an error text is always sent whole.
TEST_F(FileHttpTest, ErrorAnswersAreNeverCutToARange) {
  const struct {
    const char* target;
    int status;
    const char* body;
  } cases[] = {
      {"/missing.txt", 404, "Not found\n"},
      {"/v/down.php", 400, "Expected u=KEY.undefined.xyz\n"},
  };
  for (const auto& c : cases) {
    // For a file as short as these texts the three ranges would give a 206, a 416 and the whole
    // file, so each way of treating a range is tried.
    for (const char* range : {"bytes=0-1", "bytes=100-", "bytes=5-2"}) {
      SCOPED_TRACE(std::string(c.target) + " " + range);
      const auto answer = server.get(c.target, std::string("Range: ") + range + "\r\n");
      EXPECT_EQ(answer.status, c.status);
      EXPECT_EQ(answer.body, c.body);
      EXPECT_EQ(answer.header("Content-Range"), "");
    }
  }
}

TEST_F(FileHttpTest, AnswersOnlyGetAndHead) {
  // The empty body is declared, so nothing is left unread on the connection.
  const auto answer = testing::request(server.port(), "POST", "/images/disk.GHO", "Content-Length: 0\r\n");
  EXPECT_EQ(answer.status, 405);
  EXPECT_EQ(answer.header("Allow"), "GET, HEAD");
}

// A sparse file larger than 4 GiB: offsets and sizes past 32 bits, sent without reading the
// whole file.
TEST(LargeFileHttp, ServesTheEndOfAFileLargerThanFourGibibytes) {
  TempFolder temp;
  // The ULL suffix makes the product 64 bits wide; 5368709120 does not fit in 32.
  const std::uint64_t size = 5ULL * 1024 * 1024 * 1024;
  const fs::path file = temp.write("root/images/big.GHO", "");
  // Growing the file leaves a hole that reads as zeros, so the 5 GiB need not be written.
  fs::resize_file(file, size);
  {
    const int descriptor = ::open(file.c_str(), O_WRONLY);
    ASSERT_GE(descriptor, 0);
    // The ten digits fill the last ten bytes, so the size does not change.
    ASSERT_EQ(::pwrite(descriptor, "0123456789", 10, static_cast<off_t>(size - 10)), 10);
    ::close(descriptor);
  }
  RunningServer server(temp.path() / "root", "");

  EXPECT_EQ(server.head("/images/big.GHO").header("Content-Length"), "5368709120");
  // Starts five bytes before the end, halfway through the digits. Cut to 32 bits the offset would
  // be 1073741819, which lies in the hole and would give zeros.
  const auto tail = server.get("/images/big.GHO", "Range: bytes=5368709115-\r\n");
  EXPECT_EQ(tail.status, 206);
  EXPECT_EQ(tail.header("Content-Range"), "bytes 5368709115-5368709119/5368709120");
  EXPECT_EQ(tail.body, "56789");
  const auto suffix = server.get("/images/big.GHO", "Range: bytes=-12\r\n");
  // Twelve bytes are two zeros from the hole and the ten digits. The zeros need an explicit
  // length, or the string would be empty.
  EXPECT_EQ(suffix.body, std::string("\0\0", 2) + "0123456789");
}

}  // namespace
}  // namespace starsail::server
