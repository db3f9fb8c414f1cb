/*
 * Turns the music's commands into palette changes, one timer tick at a time. SelectPalette
 * prepares 64 palettes, from black through the loaded one towards white. On each tick
 * SyncTimerHandler moves the fade and flash levels, combines them into a bank index and uploads
 * that bank if the index differs from the last one sent.
 */
#include "show/sync_timer.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "common/wrap32.h"
#include "kit/kit.h"
#include "platform/pc.h"

std::atomic<int32_t> TickCount{0};
std::atomic<int32_t> SceneIndex{0};
FaderState Fader;
std::atomic<int32_t> UploadedIndex{0};
uint8_t PaletteBank[PaletteBankCount][PaletteSize];
platform::InterruptHandler PreviousTimerHandler;

namespace {

constexpr int32_t FadeSteps = 32;  // palettes from black up to the loaded one
constexpr int32_t FadeCounterStart = 32;
constexpr int32_t ForceUpload = 9999;  // no bank index equals it
constexpr int32_t LowestFade = -32;
constexpr int32_t HighestFade = 31;
constexpr int32_t FullFlash = 512;

void ApplyCommand(int32_t command, int32_t p) {
  FaderState& f = Fader;
  switch (command) {
    case SetFlashStart: f.flashStart = p * 4; break;
    case Flash:
      // The handler adds flashDecay later in the same tick, so the extra p cancels out and the
      // first level shown is flashStart itself. With p = 0 the flash holds.
      f.flashLevel = f.flashStart + p;
      f.flashDecay = -p;
      break;
    case SetFade: f.fadeLevel = p - 32; break;
    case FadeUp:
      f.stopAtNormal = 0;
      f.fadeSpeed = p;
      f.fadeCounter = FadeCounterStart;
      break;
    case FadeDown:
      f.stopAtNormal = 0;
      f.fadeSpeed = -p;
      f.fadeCounter = FadeCounterStart;
      break;
    case FadeToNormal:
      f.stopAtNormal = 1;
      f.fadeCounter = FadeCounterStart;
      f.fadeSpeed = f.fadeLevel > 0 ? -p : (f.fadeLevel < 0 ? p : 0);
      break;
    case NextScene: SceneIndex.fetch_add(1); break;
    default: break;
  }
}

// One fade step each time the counter runs out; the remainder is not carried.
void StepFade() {
  FaderState& f = Fader;
  // A speed of 5 takes the counter from 32 to -3 in seven ticks, then the level moves by one; from
  // 32 up, it moves on every tick.
  f.fadeCounter -= f.fadeSpeed < 0 ? -f.fadeSpeed : f.fadeSpeed;
  if (f.fadeCounter <= 0) {
    f.fadeLevel += f.fadeSpeed > 0 ? 1 : -1;
    f.fadeCounter = FadeCounterStart;
  }
}

// A fade towards the loaded palette that has just passed level 0 ends there.
void StopAtNormalLevel() {
  FaderState& f = Fader;
  if (f.stopAtNormal != 1) return;
  // The level has already stepped from 0 to 1 or -1 here, but it returns to 0 before a bank is
  // chosen, so the overshoot is not displayed.
  if ((f.fadeLevel > 0 && f.fadeSpeed > 0) || (f.fadeLevel < 0 && f.fadeSpeed < 0)) {
    f.stopAtNormal = 0;
    f.fadeLevel = 0;
    f.fadeSpeed = 0;
  }
}

void ClampFadeAndFlash() {
  FaderState& f = Fader;
  if (f.fadeLevel < LowestFade) {
    f.fadeLevel = LowestFade;
    f.fadeSpeed = 0;
  }
  if (f.fadeLevel > HighestFade) {
    f.fadeLevel = HighestFade;
    f.fadeSpeed = 0;
  }
  if (f.flashLevel > FullFlash) f.flashLevel = FullFlash;
  if (f.flashLevel <= 0) {
    f.flashLevel = 0;
    f.flashDecay = 0;
  }
}

void UploadBank(int32_t bank) {
  platform::OutPort8(platform::DacWriteIndexPort, 0);
  platform::OutPortBytes(platform::DacDataPort, PaletteBank[bank], PaletteSize);
}

}  // namespace

void SyncTimerHandler() {
  TickCount.fetch_add(1);
  int32_t command = 0;
  int32_t parameter = 0;
  if (KitTakeSyncCommand(&command, &parameter)) ApplyCommand(command, parameter);
  StepFade();
  Fader.flashLevel += Fader.flashDecay;
  StopAtNormalLevel();
  ClampFadeAndFlash();
  // Fade level 0 without a flash gives 32, the loaded palette. There a flash of 512 adds 128, and
  // the index stays at 63 until the flash falls below 124.
  Fader.bankIndex = std::clamp(Fader.fadeLevel + 32 + (Fader.flashLevel >> 2), 0, PaletteBankCount - 1);
  if (Fader.bankIndex != UploadedIndex.load()) {
    UploadedIndex.store(Fader.bankIndex);
    UploadBank(Fader.bankIndex);
  }
  platform::CallHandler(PreviousTimerHandler);
}

void SelectPalette(const uint8_t* palette) {
  // The timer's handler reads the bank under the interrupt lock; rebuilding it
  // under the same lock means no tick uploads a bank made of two palettes.
  std::lock_guard interruptsOff(platform::InterruptLock());
  for (int32_t i = 0; i < FadeSteps; ++i) {
    uint8_t* fromBlack = PaletteBank[i];
    uint8_t* towardsWhite = PaletteBank[FadeSteps + i];
    for (int32_t j = 0; j < PaletteSize; ++j) {
      const int32_t c = palette[j];
      // Components run from 0 to 63, the VGA DAC's range. For c = 40 and i = 16 the darker bank
      // gets 20 and the brighter one 40 + 11 = 51.
      fromBlack[j] = static_cast<uint8_t>((c * i) >> 5);
      towardsWhite[j] = static_cast<uint8_t>(c + (((63 - c) * i) >> 5));
    }
  }
  // Makes the next tick upload the new colours even when the bank index has not moved.
  UploadedIndex.store(ForceUpload);
}

void ResetSyncTimer() {
  TickCount = 0;
  SceneIndex = 0;
  Fader = FaderState{};
  UploadedIndex = 0;
  std::memset(PaletteBank, 0, sizeof PaletteBank);
  PreviousTimerHandler = {};
}
