// The interrupt vector table, the BIOS's own handlers for the timer and the
// keyboard, and the keyboard controller's data latch (port 60h).
#pragma once

#include <array>
#include <cstdint>

#include "platform/pc.h"

namespace platform {

struct InterruptState {
  std::array<InterruptHandler, 256> vectors{};
  uint8_t keyboardLatch = 0;
};

// The BIOS timer handler: acknowledges the interrupt (EOI to port 20h).
void BiosTimerHandler();
// The BIOS keyboard handler: reads the scan code from port 60h and
// acknowledges the interrupt; the key goes nowhere.
void BiosKeyboardHandler();

// Power-on vectors: the BIOS handlers on 8 and 9, nothing elsewhere.
void InstallPowerOnVectors(InterruptState& interrupts);

}  // namespace platform
