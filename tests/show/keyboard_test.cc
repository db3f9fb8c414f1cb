/*
 * Presses keys on the virtual machine and checks what the installed handler does to SceneIndex.
 * SetUp resets the machine first, since installing the handler changes its keyboard vector.
 */
#include "show/keyboard.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "show/sync_timer.h"

namespace {

class KeyboardTest : public testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    ResetSyncTimer();
    ResetKeyboardHandler();
    InstallKeyboardHandler();
  }
};

// The new index is the tick plus 10,000, here 1234 + 10,000; the old index 3 plays no part.
TEST_F(KeyboardTest, EscPushesSceneIndexPastEveryBound) {
  TickCount = 1234;
  SceneIndex = 3;
  platform::PressKey(0x01);
  EXPECT_EQ(SceneIndex.load(), 11234);
  EXPECT_EQ(platform::Counters().endOfInterrupts, 1u);
}

// 0x81 is the release of Esc: 0x01 with the high bit set. Ignored codes must still end their
// interrupts.
TEST_F(KeyboardTest, OtherKeysAndEscReleaseChangeNothing) {
  SceneIndex = 5;
  for (uint8_t code : {0x81, 0x1C, 0x9C, 0x39, 0x02}) platform::PressKey(code);
  EXPECT_EQ(SceneIndex.load(), 5);
  EXPECT_EQ(platform::Counters().endOfInterrupts, 5u);
}

TEST_F(KeyboardTest, HeldEscSetsTheIndexAgainFromTheCurrentTick) {
  TickCount = 10;
  platform::PressKey(0x01);
  TickCount = 50;
  platform::PressKey(0x01);
  EXPECT_EQ(SceneIndex.load(), 10050);
}

TEST_F(KeyboardTest, RestorePutsThePreviousHandlerBack) {
  RestoreKeyboardHandler();
  EXPECT_FALSE(KeyboardHandlerInstalled());
  EXPECT_NE(platform::GetVector(platform::KeyboardVector).routine, &KeyboardHandler);
  platform::PressKey(0x01);
  EXPECT_EQ(SceneIndex.load(), 0);
}

}  // namespace
