// Which payloads may be written where: real files everywhere, the test build's stand-ins only
// on a test machine, missing ones nowhere.
#include <gtest/gtest.h>

#include <fstream>

#include "handoff/notice.h"
#include "handoff/preflight/payload_gate.h"
#include "platform/payload.h"
#include "payload/stand_in.h"
#include "tests/fakes/fake_machine.h"
#include "tests/fakes/fake_payload.h"

namespace starsail {
namespace {

class PayloadGateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::resetMachine();
    fake::resetPayloads();
  }
  void TearDown() override { fake::resetPayloads(); }
};

TEST_F(PayloadGateTest, TheTestBuildCarriesAStandInForEveryProprietaryPayload) {
  for (const char* name : {"ghost32.exe", "smldr", "smdos.ima", "bootfont.bin", "bcdedit.exe", "smldr.mbr"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(isStandIn(payload(name)));
  }
  EXPECT_FALSE(isStandIn(payload("omnifs32.exe")));
  EXPECT_TRUE(isDevelopmentBuild());
}

TEST_F(PayloadGateTest, StateOfEachKindOfPayloadOnEachKindOfMachine) {
  fake::setPayload("smldr", "\xEB\x3E\x90 loader");
  fake::removePayload("smdos.ima");
  struct Case {
    bool testMachine;
    const char* name;
    PayloadState state;
  } cases[] = {
      {true, "smldr", PayloadState::usable},      {false, "smldr", PayloadState::usable},
      {true, "bootfont.bin", PayloadState::usable}, {false, "bootfont.bin", PayloadState::standIn},
      {true, "smdos.ima", PayloadState::missing},   {false, "smdos.ima", PayloadState::missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.testMachine ? " on a test machine" : " on a real machine"));
    fake::machine().testMachine = c.testMachine;
    EXPECT_EQ(payloadState(c.name), c.state);
  }
  fake::machine().testMachine = false;
  EXPECT_EQ(payloadRefusal({"smldr"}), std::nullopt);
  EXPECT_EQ(payloadRefusal({"smldr", "bootfont.bin", "smdos.ima"}), notice::standInPayloads);
  EXPECT_EQ(payloadRefusal({"smldr", "smdos.ima", "bootfont.bin"}), notice::developmentBuild);
}

TEST_F(PayloadGateTest, AStandInIsNeverWrittenOnARealMachine) {
  fake::machine().testMachine = false;
  EXPECT_FALSE(writePayload("smldr", "C:\\smldr"));
  EXPECT_FALSE(writePayloadVerified("smldr", "C:\\smldr"));
  EXPECT_FALSE(std::filesystem::exists(fake::hostPath("C:\\smldr")));
  fake::machine().testMachine = true;
  EXPECT_TRUE(writePayloadVerified("smldr", "C:\\smldr"));
  EXPECT_TRUE(std::filesystem::exists(fake::hostPath("C:\\smldr")));
}

TEST_F(PayloadGateTest, AMissingPayloadWritesNoEmptyFile) {
  fake::removePayload("ghost32.exe");
  EXPECT_FALSE(writePayload("ghost32.exe", "C:\\ghost32.exe"));
  EXPECT_FALSE(std::filesystem::exists(fake::hostPath("C:\\ghost32.exe")));
}

TEST_F(PayloadGateTest, ABuildWithTheRealLoaderAndImageIsNoDevelopmentBuild) {
  fake::setPayload("smldr", "\xEB\x3E\x90 loader");
  EXPECT_TRUE(isDevelopmentBuild());
  fake::setPayload("smdos.ima", "\x1F\x8B\x08 image");
  EXPECT_FALSE(isDevelopmentBuild());
}

TEST_F(PayloadGateTest, APayloadWriteReplacesTheWholeFileAndCreatesNoFolder) {
  fake::setPayload("smldr.mbr", "short");
  std::filesystem::create_directories(fake::hostPath("C:\\"));
  { std::ofstream(fake::hostPath("C:\\smldr.mbr")) << "a much longer earlier file"; }
  EXPECT_TRUE(writePayload("smldr.mbr", "C:\\smldr.mbr"));
  // "short" is 5 bytes; a larger size would mean that the end of the earlier file was left in
  // place.
  EXPECT_EQ(std::filesystem::file_size(fake::hostPath("C:\\smldr.mbr")), 5u);
  EXPECT_FALSE(writePayload("smldr.mbr", "C:\\NoSuchFolder\\smldr.mbr"));
  EXPECT_FALSE(std::filesystem::exists(fake::hostPath("C:\\NoSuchFolder")));
}

}  // namespace
}  // namespace starsail
