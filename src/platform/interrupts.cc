/*
 * Acknowledges the timer and keyboard interrupts while no other handler is installed, going
 * through the port bus so that each EOI is counted.
 */
#include "platform/interrupts.h"

namespace platform {

constexpr uint16_t InterruptControllerPort = 0x20;
constexpr uint16_t KeyboardDataPort = 0x60;
constexpr uint8_t EndOfInterrupt = 0x20;

void BiosTimerHandler() { OutPort8(InterruptControllerPort, EndOfInterrupt); }

void BiosKeyboardHandler() {
  // The scan code is dropped here but stays readable in the latch.
  InPort8(KeyboardDataPort);
  OutPort8(InterruptControllerPort, EndOfInterrupt);
}

void InstallPowerOnVectors(InterruptState& interrupts) {
  interrupts.vectors.fill(InterruptHandler{});
  interrupts.vectors[TimerVector] = InterruptHandler{BiosTimerHandler};
  interrupts.vectors[KeyboardVector] = InterruptHandler{BiosKeyboardHandler};
}

}  // namespace platform
