// The sync timer: the show's clock on vector 8 and its palette fader.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/pc.h"
#include "show/sync_commands.h"

extern std::atomic<int32_t> TickCount;
extern std::atomic<int32_t> SceneIndex;

// Fade and flash state (touched only by the handler, read by tests).
struct FaderState {
  int32_t fadeLevel = -32;
  int32_t fadeSpeed = 0;
  int32_t fadeCounter = 0;
  int32_t stopAtNormal = 0;
  int32_t flashStart = 512;
  int32_t flashLevel = 0;
  int32_t flashDecay = 0;
  int32_t bankIndex = 0;
};
extern FaderState Fader;
extern std::atomic<int32_t> UploadedIndex;

constexpr int32_t PaletteBankCount = 64;
constexpr int32_t PaletteSize = 768;
extern uint8_t PaletteBank[PaletteBankCount][PaletteSize];

void SyncTimerHandler();
void SelectPalette(const uint8_t* palette);

// The handler the sync timer chains to (the kit's timer handler).
extern platform::InterruptHandler PreviousTimerHandler;

// Puts every value of the sync timer back to its start value (a new run of the
// show in the same process: tests and the recorder).
void ResetSyncTimer();
