/*
 * Feeds short ini texts and file paths to parseSettings and loadSettings and checks the Settings
 * that come back. One test sets values that must be accepted, another gives values that must be
 * refused, and two cover pairs of limits where one value corrects the other. The remaining tests
 * tie the defaults to the shipped ini file, to a missing file and to a time limit. Expected
 * defaults mostly come from a fresh Settings, so changing a default seldom means editing a test.
 */
#include "engine/core/settings.h"

#include <gtest/gtest.h>

namespace starsail::engine {
namespace {

TEST(Settings, FileValuesOverrideTheDefaults) {
  // The text mixes a comment, a section line, an unknown key, a CRLF line end and equals signs
  // with and without spaces; none of them may disturb the neighbouring values.
  const Settings s = parseSettings(
      "; comment\n[engine]\nconnections = 4\r\nstall_timeout_seconds=2\nretry_delay_ms = 20\n"
      "min_segment_kib = 64\ncheckpoint_ms = 100\nmax_retries = 0\nmax_restarts = 1\nunknown = 9\n"
      "give_up_seconds = 7\nreceive_buffer_kib = 0\ntail_split_kib = 32\nmax_piece_kib = 4096\n"
      "first_piece_kib = 1024\n");
  EXPECT_EQ(s.connections, 4u);
  EXPECT_EQ(s.stallTimeout, std::chrono::seconds(2));
  EXPECT_EQ(s.retryDelay, std::chrono::milliseconds(20));
  // Sizes are written in KiB and kept in bytes: 64 becomes 65536.
  EXPECT_EQ(s.minSegment, 64u * 1024);
  EXPECT_EQ(s.tailSplit, 32u * 1024);
  EXPECT_EQ(s.maxPiece, 4096u * 1024);
  // 1024 KiB is below the 4096 KiB set for max_piece_kib, so it is kept unreduced.
  EXPECT_EQ(s.firstPiece, 1024u * 1024);
  EXPECT_EQ(s.checkpointInterval, std::chrono::milliseconds(100));
  EXPECT_EQ(s.maxRetries, 0u);
  EXPECT_EQ(s.maxRestarts, 1u);
  EXPECT_EQ(s.giveUpAfter, std::chrono::seconds(7));
  EXPECT_EQ(s.receiveBuffer, 0u);  // the system's own
  // The text doesn't set this key, so the default must survive although other keys were read.
  EXPECT_EQ(s.connectTimeout, Settings{}.connectTimeout);
}

TEST(Settings, WithTheDefaultsASilentServerFailsTheDownloadWithinAboutTwoMinutes) {
  // Retries alone would take 10 stalls of 30 s and the pauses between: about seven minutes.
  const Settings defaults;
  EXPECT_LE(defaults.giveUpAfter + defaults.checkpointInterval, std::chrono::seconds(125));
}

TEST(Settings, ValuesOutOfRangeOrMalformedKeepTheDefaults) {
  // Zero is refused for connections and give_up_seconds, while the first test accepts it for
  // max_retries and receive_buffer_kib: the lower bound belongs to the key. "5s" must not be read
  // as 5.
  const Settings s = parseSettings("connections = 0\nconnect_timeout_seconds = -3\nstall_timeout_seconds = 5s\n"
                                   "min_segment_kib = 1\ntail_split_kib = 8\nmax_piece_kib = 512\ncheckpoint_ms =\ngive_up_seconds = 0\nreceive_buffer_kib = x\n");
  const Settings defaults;
  EXPECT_EQ(s.connections, defaults.connections);
  EXPECT_EQ(s.connectTimeout, defaults.connectTimeout);
  EXPECT_EQ(s.stallTimeout, defaults.stallTimeout);
  EXPECT_EQ(s.minSegment, defaults.minSegment);
  EXPECT_EQ(s.tailSplit, defaults.tailSplit);
  EXPECT_EQ(s.maxPiece, defaults.maxPiece);
  EXPECT_EQ(s.checkpointInterval, defaults.checkpointInterval);
  EXPECT_EQ(s.giveUpAfter, defaults.giveUpAfter);
  EXPECT_EQ(s.receiveBuffer, defaults.receiveBuffer);
}

TEST(Settings, AFirstPieceIsNeverLargerThanAnyOther) {
  const Settings s = parseSettings("first_piece_kib = 65536\nmax_piece_kib = 2048\n");
  // The larger first piece is brought down to the limit: 65536 KiB becomes 2048 KiB.
  EXPECT_EQ(s.firstPiece, 2048u * 1024);
}

TEST(Settings, TheLongestPauseIsNeverShorterThanTheFirst) {
  const Settings s = parseSettings("retry_delay_ms = 5000\nretry_delay_max_ms = 100\n");
  // Here the maximum gives way: 100 ms is raised to the first delay of 5000 ms.
  EXPECT_EQ(s.retryDelayMax, std::chrono::milliseconds(5000));
}

TEST(Settings, TheFileShippedWithTheEngineShowsTheDefaults) {
  EXPECT_TRUE(loadSettings(XLDL_PACKAGE_SETTINGS) == Settings{});
}

TEST(Settings, AMissingFileGivesTheDefaults) {
  // The literal 8 pins the default itself, which a comparison with Settings{} would not do.
  EXPECT_EQ(loadSettings("/nonexistent/xldl.ini").connections, 8u);
}

}  // namespace
}  // namespace starsail::engine
