/*
 * Ends the show early on Esc by lifting SceneIndex out of reach of every scene loop. The handler
 * replaces the one on vector 9 and does not call it, so the saved handler must be put back on the
 * way out.
 */
#include "show/keyboard.h"

#include "common/wrap32.h"
#include "show/sync_timer.h"

namespace {
constexpr uint16_t KeyboardDataPort = 0x60;
constexpr uint16_t InterruptControllerPort = 0x20;
constexpr uint8_t EndOfInterrupt = 0x20;
constexpr uint8_t EscMakeCode = 0x01;
// Far above the last bound, so any later +1 keeps the show ended.
constexpr int32_t PastEveryBound = 10000;

platform::InterruptHandler PreviousKeyboardHandler;
bool Installed = false;
}  // namespace

void KeyboardHandler() {
  if (platform::InPort8(KeyboardDataPort) == EscMakeCode) {
    // At tick 500 this stores 10500, so the running scene stops after its current frame and later
    // ones are skipped.
    SceneIndex.store(Add32(TickCount.load(), PastEveryBound));
  }
  platform::OutPort8(InterruptControllerPort, EndOfInterrupt);
}

void InstallKeyboardHandler() {
  PreviousKeyboardHandler = platform::GetVector(platform::KeyboardVector);
  platform::SetVector(platform::KeyboardVector, {KeyboardHandler});
  Installed = true;
}

void RestoreKeyboardHandler() {
  platform::SetVector(platform::KeyboardVector, PreviousKeyboardHandler);
  Installed = false;
}

bool KeyboardHandlerInstalled() { return Installed; }

void ResetKeyboardHandler() {
  PreviousKeyboardHandler = {};
  Installed = false;
}
