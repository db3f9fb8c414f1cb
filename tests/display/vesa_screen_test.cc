// The VESA picture: mode query and set, bank positions for each granularity,
// the banked upload and the planar fallback.
#include "display/vesa_screen.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"

namespace {

// Each test starts from a freshly reset machine, because VBE settings, bank positions and call
// counters are global.
class VesaScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { platform::ResetMachine(); }
};

std::vector<uint8_t> Pattern(size_t size, size_t padding = 0) {
  std::vector<uint8_t> bytes(size + padding, 0xEE);
  // The second term rises by one per 64 KB, so a bank copied to the wrong place does not match:
  // byte 65536 is 9 + 1 + 1 = 11. The padding keeps 0xEE.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i % 253 + i / 65536 + 1);
  return bytes;
}

TEST_F(VesaScreenTest, StartsWithNoModeAndBank0) {
  VesaScreen screen;
  EXPECT_EQ(screen.currentMode, 0u);
  EXPECT_EQ(screen.currentBank, 0);
}

TEST_F(VesaScreenTest, QueryCopiesTheModeInformationAndAnswersTrueOnSuccess) {
  platform::SetVbeSettings({true, 4});
  VesaScreen screen;
  EXPECT_TRUE(screen.QueryVesaMode(0x101));
  EXPECT_EQ(screen.Granularity(), 4);
  // The width is a little-endian word at byte 18 of the mode information.
  EXPECT_EQ(screen.modeInfo[18] | screen.modeInfo[19] << 8, 640);
  EXPECT_FALSE(screen.QueryVesaMode(0x103));
}

TEST_F(VesaScreenTest, QueriesGiveTheirConventionalMemoryBack) {
  VesaScreen screen;
  // At 256 bytes each, 640 KB would be used up after 2560 queries if they were not given back.
  for (int i = 0; i < 3000; ++i) ASSERT_TRUE(screen.QueryVesaMode(0x101)) << i;  // 3000 x 256 > 640 KB
}

TEST_F(VesaScreenTest, SetModeRecordsTheModeOnlyOnSuccess) {
  VesaScreen screen;
  // A refused mode must leave the recorded mode as it was, here 0.
  EXPECT_FALSE(screen.SetVesaMode(0x100));
  EXPECT_EQ(screen.currentMode, 0u);
  EXPECT_TRUE(screen.SetVesaMode(0x101));
  EXPECT_EQ(screen.currentMode, 0x101u);
  EXPECT_EQ(screen.currentBank, 0);
  EXPECT_EQ(screen.Granularity(), 64);  // the set mode queried the mode information
  EXPECT_TRUE(platform::VbeModeActive());
}

TEST_F(VesaScreenTest, BankPositionsFollowTheGranularity) {
  struct Case {
    uint16_t granularity;
    uint16_t positions[5];
  };
  // The position is the bank times 64 KB divided by the granularity: with 4 KB steps, bank 3 lies
  // at 3 * 64 / 4 = 48.
  const Case cases[] = {
      {64, {0, 1, 2, 3, 4}},
      {4, {0, 16, 32, 48, 64}},
      {0, {0, 1, 2, 3, 4}},  // a BIOS that reports 0: counted as 64 KB steps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.granularity);
    // The fixture resets once per test, so every case needs its own reset before it changes the
    // settings.
    platform::ResetMachine();
    platform::SetVbeSettings({true, c.granularity});
    VesaScreen screen;
    ASSERT_TRUE(screen.SetVesaMode(0x101));
    for (int32_t bank = 0; bank < 5; ++bank) {
      screen.SetVesaBank(bank);
      EXPECT_EQ(screen.currentBank, bank);
      // Both windows have to move together, so that reads and writes reach the same bank whichever
      // window serves them.
      EXPECT_EQ(platform::VbeWindowPosition(0), c.positions[bank]) << bank;
      EXPECT_EQ(platform::VbeWindowPosition(1), c.positions[bank]) << bank;
    }
  }
}

TEST_F(VesaScreenTest, ThePictureReachesTheFrameInFiveBanks) {
  for (uint16_t granularity : {64, 4}) {
    SCOPED_TRACE(granularity);
    platform::ResetMachine();
    platform::SetVbeSettings({true, granularity});
    // Padding after the picture shows whether the last bank took more than 45,056 bytes.
    const std::vector<uint8_t> picture = Pattern(307200, 65536);
    const std::vector<uint8_t> planar = Pattern(129600);
    bool vgaOnly = false;
    VesaScreen screen;
    screen.ShowVesaPicture(picture.data(), planar.data(), vgaOnly);
    EXPECT_FALSE(vgaOnly);
    EXPECT_EQ(screen.currentMode, 0x101u);
    // The 307,200 bytes are four full banks and 45,056 bytes more, so the last bank selected is
    // number 4.
    EXPECT_EQ(screen.currentBank, 4);
    const uint8_t* frame = platform::VbeFrame();
    EXPECT_TRUE(std::equal(picture.begin(), picture.begin() + 307200, frame));
    int beyond = 0;
    // Looks through the rest of the fifth bank, 20,480 bytes, where copied padding would show up
    // as 0xEE.
    for (uint32_t i = 307200; i < 5 * 65536; ++i) beyond += frame[i] != 0;
    EXPECT_EQ(beyond, 0);
    std::vector<uint8_t> pixels(platform::ScanOutBufferBytes);
    platform::ScanOutFrame shown;
    platform::ScanOut(pixels.data(), shown);
    EXPECT_EQ(platform::ScanOutModeName(shown.mode), "vesa101");
    // Comparing whole vectors also checks the size: the scan-out buffer holds exactly 640 x 480
    // bytes.
    EXPECT_EQ(pixels, std::vector<uint8_t>(picture.begin(), picture.begin() + 307200));
  }
}

// Shared by both ways into the fallback. The planar picture has 360 x 360 = 129,600 bytes and the
// scan-out buffer is larger, so only the picture's length is compared.
void ExpectPlanarPicture(const std::vector<uint8_t>& planar) {
  std::vector<uint8_t> pixels(platform::ScanOutBufferBytes);
  platform::ScanOutFrame shown;
  platform::ScanOut(pixels.data(), shown);
  EXPECT_EQ(platform::ScanOutModeName(shown.mode), "planar5");
  EXPECT_EQ(shown.width, 360);
  EXPECT_EQ(shown.height, 360);
  EXPECT_TRUE(std::equal(planar.begin(), planar.end(), pixels.begin()));
}

TEST_F(VesaScreenTest, VgaOnlyShowsThePlanarPictureWithoutAnyVbeCall) {
  const std::vector<uint8_t> picture = Pattern(307200);
  const std::vector<uint8_t> planar = Pattern(129600);
  // ShowVesaPicture takes the flag by reference: set beforehand it skips VBE altogether, and a
  // refused mode sets it for the caller.
  bool vgaOnly = true;
  VesaScreen screen;
  screen.ShowVesaPicture(picture.data(), planar.data(), vgaOnly);
  EXPECT_TRUE(vgaOnly);
  EXPECT_EQ(platform::Counters().vbeCalls, 0u);
  EXPECT_EQ(screen.currentMode, 0u);
  ExpectPlanarPicture(planar);
}

TEST_F(VesaScreenTest, ARefusedModeFallsBackToPlanarMode5AndSetsVgaOnly) {
  platform::SetVbeSettings({false, 64});
  const std::vector<uint8_t> picture = Pattern(307200);
  const std::vector<uint8_t> planar = Pattern(129600);
  bool vgaOnly = false;
  VesaScreen screen;
  screen.ShowVesaPicture(picture.data(), planar.data(), vgaOnly);
  EXPECT_TRUE(vgaOnly);
  // When the query fails, setting the mode is not even tried, so the count stays at one.
  EXPECT_EQ(platform::Counters().vbeCalls, 1u);  // the query only
  EXPECT_EQ(screen.currentMode, 0u);
  EXPECT_FALSE(platform::VbeModeActive());
  ExpectPlanarPicture(planar);
}

}  // namespace
