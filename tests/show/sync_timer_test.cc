/*
 * Calls the timer handler directly, once per tick, and checks the fade, flash, scene and palette
 * state it leaves. Commands go in through the kit's sync slot and take effect at the next tick;
 * results are read from shared globals and from the recorded DAC port writes. As that state is
 * global, the fixture resets it before each of its tests. The palette-building tests run without
 * the fixture, the last with SelectPalette on a second thread.
 */
#include "show/sync_timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "kit/kit.h"
#include "platform/machine.h"
#include "support/case_names.h"

namespace {

int ChainedTicks = 0;
void CountingTimerHandler() { ++ChainedTicks; }

class SyncTimerTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    ResetSyncTimer();
    // A command left in the slot by an earlier test would be carried out at this test's first
    // tick.
    int32_t command, parameter;
    while (KitTakeSyncCommand(&command, &parameter)) {
    }
    ChainedTicks = 0;
    PreviousTimerHandler = {CountingTimerHandler};
    platform::SetPortTrace(true);
  }
  void TearDown() override { platform::SetPortTrace(false); }

  // Runs `ticks` ticks, the command (if any) pending before the first.
  void Tick(int ticks = 1) {
    for (int i = 0; i < ticks; ++i) SyncTimerHandler();
  }
  void Command(int32_t command, int32_t parameter) {
    KitPostSyncCommand(command, parameter);
    Tick();
  }
  // Palette uploads since the last call, as the bank each one showed.
  std::vector<int32_t> Uploads() {
    std::vector<int32_t> banks;
    const auto trace = platform::TakePortTrace();
    // An upload is a 0 written to port 0x3C8, the DAC's start index, then 768 component writes to
    // 0x3C9: 769 trace entries in all.
    for (size_t i = 0; i < trace.size(); ++i) {
      if (trace[i].port != 0x3C8) continue;
      EXPECT_EQ(trace[i].value, 0);
      EXPECT_GE(trace.size(), i + 769);
      // Stays -1 if no bank matches. The lowest match wins, so the palette needs banks that
      // differ; an all-black one has identical banks 0 to 32.
      int32_t matching = -1;
      for (int32_t bank = 0; bank < PaletteBankCount && matching < 0; ++bank) {
        bool same = true;
        for (int32_t j = 0; j < PaletteSize && same; ++j) {
          same = trace[i + 1 + j].port == 0x3C9 && trace[i + 1 + j].value == PaletteBank[bank][j];
        }
        if (same) matching = bank;
      }
      banks.push_back(matching);
      i += PaletteSize;
    }
    return banks;
  }
};

TEST_F(SyncTimerTest, FirstTickClampsTheLevelAndWritesNothing) {
  Tick();
  EXPECT_EQ(TickCount.load(), 1);
  EXPECT_EQ(Fader.fadeLevel, -32);
  EXPECT_EQ(Fader.fadeSpeed, 0);
  EXPECT_EQ(Fader.bankIndex, 0);
  EXPECT_TRUE(Uploads().empty());
  EXPECT_EQ(ChainedTicks, 1);
}

// A palette whose bank entries tell the banks apart: colour c has value c / 4.
void SelectRampPalette() {
  uint8_t palette[PaletteSize];
  // Three components times four colours make 12 bytes per value, so the last byte, 767, gives 63,
  // the largest 6-bit DAC value.
  for (int32_t j = 0; j < PaletteSize; ++j) palette[j] = static_cast<uint8_t>(j / 12);
  SelectPalette(palette);
}

TEST_F(SyncTimerTest, SelectPaletteForcesOneUploadAtTheNextTick) {
  Tick();
  SelectRampPalette();
  // 9999 equals no bank index (0 to 63), so the next tick sees a change and uploads although the
  // bank stays 0.
  EXPECT_EQ(UploadedIndex.load(), 9999);
  Tick();
  EXPECT_EQ(Uploads(), std::vector<int32_t>{0});
  Tick(3);
  EXPECT_TRUE(Uploads().empty());
}

// The expected values hold after the step's last tick. The bank is fadeLevel + 32 + flashLevel /
// 4, kept within 0 to 63: level 0 with flash 112 shows 32 + 28 = 60, while flash 144 would give 68
// and shows 63.
struct FadeStep {
  int32_t command;  // 0: no command on this step
  int32_t parameter;
  int ticks;  // ticks run, the command pending before the first
  int32_t fadeLevel, fadeSpeed, flashLevel, bankIndex;
};

struct FadeCase {
  const char* name;
  std::vector<FadeStep> steps;
};

class FadeTest : public SyncTimerTest, public testing::WithParamInterface<FadeCase> {};

// State carries over between steps, so a step without a command lets the running fade or flash go
// on.
TEST_P(FadeTest, FollowsTheCommands) {
  SelectRampPalette();
  Tick();  // the very first tick takes the counter from 0 to 32
  int stepNumber = 0;
  for (const FadeStep& step : GetParam().steps) {
    if (step.command != 0) KitPostSyncCommand(step.command, step.parameter);
    Tick(step.ticks);
    SCOPED_TRACE(testing::Message() << "step " << stepNumber++);
    EXPECT_EQ(Fader.fadeLevel, step.fadeLevel);
    EXPECT_EQ(Fader.fadeSpeed, step.fadeSpeed);
    EXPECT_EQ(Fader.flashLevel, step.flashLevel);
    EXPECT_EQ(Fader.bankIndex, step.bankIndex);
  }
}

// A fade moves one level when its speed has added up to 32: FadeDown 8 needs 4 ticks, and FadeUp
// 40 still moves one level per tick. SetFade p sets the level to p - 32 but keeps the speed, so
// during FadeUp 32 a SetFade 16 gives -16 and the same tick moves on to -15. At its end a fade
// keeps its speed until the next move falls due. A flash starts at four times its start value and
// shows that for one tick before it decays.
INSTANTIATE_TEST_SUITE_P(
    Fader, FadeTest,
    testing::Values(
        FadeCase{"SetFadeShowsLoadedBlackAndClampsHigh",
                 {{SetFade, 32, 1, 0, 0, 0, 32}, {SetFade, 0, 1, -32, 0, 0, 0}, {SetFade, 64, 1, 31, 0, 0, 63}}},
        FadeCase{"SetFadeKeepsARunningFade", {{FadeUp, 32, 2, -30, 32, 0, 2}, {SetFade, 16, 1, -15, 32, 0, 17}}},
        FadeCase{"FadeUpByOneEvery32Ticks",
                 {{FadeUp, 1, 31, -32, 1, 0, 0}, {0, 0, 1, -31, 1, 0, 1}, {0, 0, 32, -30, 1, 0, 2}}},
        FadeCase{"FadeUpAt32And40EveryTick", {{FadeUp, 32, 3, -29, 32, 0, 3}, {FadeUp, 40, 3, -26, 40, 0, 6}}},
        FadeCase{"FadeUpZeroMovesNothing", {{FadeUp, 0, 100, -32, 0, 0, 0}}},
        FadeCase{"FadeDownStopsAtBlack",
                 {{SetFade, 32, 1, 0, 0, 0, 32},
                  {FadeDown, 8, 4, -1, -8, 0, 31},
                  {0, 0, 124, -32, -8, 0, 0},
                  {0, 0, 4, -32, 0, 0, 0}}},
        FadeCase{"FadeToNormalRisesAndStaysAtZero",
                 {{SetFade, 22, 1, -10, 0, 0, 22},
                  {FadeToNormal, 8, 4, -9, 8, 0, 23},
                  {0, 0, 36, 0, 8, 0, 32},
                  {0, 0, 40, 0, 0, 0, 32}}},
        FadeCase{"FadeToNormalFallsAndStaysAtZero",
                 {{SetFade, 42, 1, 10, 0, 0, 42}, {FadeToNormal, 8, 40, 0, -8, 0, 32}, {0, 0, 8, 0, 0, 0, 32}}},
        FadeCase{"FadeToNormalAtZeroStops", {{SetFade, 32, 1, 0, 0, 0, 32}, {FadeToNormal, 8, 10, 0, 0, 0, 32}}},
        FadeCase{"FlashShowsItsStartAtOnceAndDecays",
                 {{SetFade, 32, 1, 0, 0, 0, 32},
                  {Flash, 16, 1, 0, 0, 512, 63},
                  {0, 0, 1, 0, 0, 496, 63},
                  {0, 0, 22, 0, 0, 144, 63},
                  {0, 0, 1, 0, 0, 128, 63},
                  {0, 0, 1, 0, 0, 112, 60},
                  {0, 0, 7, 0, 0, 0, 32}}},
        FadeCase{"FlashFromBlackPassesThroughTheLoadedPalette",
                 {{SetFlashStart, 32, 1, -32, 0, 0, 0}, {Flash, 8, 1, -32, 0, 128, 32}, {0, 0, 16, -32, 0, 0, 0}}},
        FadeCase{"FlashWithZeroHolds", {{SetFlashStart, 16, 1, -32, 0, 0, 0}, {Flash, 0, 50, -32, 0, 64, 16}}},
        FadeCase{"LaterFlashesStartAtTheSetStart",
                 {{SetFade, 32, 1, 0, 0, 0, 32}, {SetFlashStart, 64, 1, 0, 0, 0, 32}, {Flash, 4, 1, 0, 0, 256, 63}}}),
    CaseName());

TEST_F(SyncTimerTest, UploadsOnlyWhenTheBankChanges) {
  SelectRampPalette();
  Tick();
  EXPECT_EQ(Uploads(), std::vector<int32_t>{0});
  Command(SetFade, 32);
  EXPECT_EQ(Uploads(), std::vector<int32_t>{32});
  Command(FadeUp, 16);  // level 0 -> 1 after two ticks
  Tick();
  EXPECT_EQ(Uploads(), std::vector<int32_t>{33});
  Tick();
  EXPECT_TRUE(Uploads().empty());
}

TEST_F(SyncTimerTest, NextSceneAddsOneEvenPastTheLastBound) {
  SceneIndex = 10019;
  Command(NextScene, 0);
  EXPECT_EQ(SceneIndex.load(), 10020);
  Command(0x47, 5);  // not a command
  Command(0, 0);
  EXPECT_EQ(SceneIndex.load(), 10020);
  EXPECT_EQ(Fader.fadeLevel, -32);
}

TEST(SelectPaletteTest, BuildsFadesUpFromBlackAndTowardsWhite) {
  uint8_t palette[PaletteSize] = {};
  palette[0] = 63;
  palette[1] = 40;
  palette[2] = 0;
  palette[3] = 100;  // above 63: the step towards white is negative
  palette[4] = 255;
  SelectPalette(palette);
  struct Expected {
    int32_t bank, byte, value;
  };
  // Up to bank 32 a value v becomes v * bank / 32, above it v + (63 - v) * (bank - 32) / 32,
  // rounded down. So 40 gives 40 + 11.5, stored as 51, in bank 48, and 100 gives 100 - 1.16,
  // stored as 98, in bank 33.
  const Expected expected[] = {
      {0, 0, 0},   {1, 0, 1},    {31, 0, 61},  {32, 0, 63},  {63, 0, 63}, {16, 1, 20},  {31, 1, 38},
      {48, 1, 51}, {63, 1, 62},  {31, 2, 0},   {33, 2, 1},   {63, 2, 61}, {32, 3, 100}, {33, 3, 98},
      {63, 3, 64}, {31, 4, 247}, {32, 4, 255}, {33, 4, 249}, {63, 4, 69}, {0, 4, 0},
  };
  for (const Expected& e : expected) {
    EXPECT_EQ(PaletteBank[e.bank][e.byte], e.value) << "bank " << e.bank << " byte " << e.byte;
  }
}

}  // namespace

namespace {

// The real-time timer runs its handler on a thread of its own, under the
// interrupt lock: while a handler holds it, the bank is not touched.
TEST(SelectPaletteTest, WaitsForARunningHandlerBeforeTouchingTheBank) {
  platform::ResetMachine();
  ResetSyncTimer();
  std::vector<uint8_t> loaded(PaletteSize, 40);
  std::unique_lock handlerRunning(platform::InterruptLock());
  std::atomic<bool> selected{false};
  std::thread main([&] {
    SelectPalette(loaded.data());
    selected = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // EXPECT, not ASSERT: returning here would destroy a joinable thread, which terminates the
  // process.
  EXPECT_FALSE(selected.load());
  // With the new palette this last bank would hold 62, so 0 shows it is still in its reset state.
  EXPECT_EQ(PaletteBank[PaletteBankCount - 1][0], 0);
  handlerRunning.unlock();
  main.join();
  EXPECT_EQ(PaletteBank[PaletteBankCount / 2][0], 40);  // the loaded palette itself
}

}  // namespace
