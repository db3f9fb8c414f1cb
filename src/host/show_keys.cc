/*
 * Sends Esc as a pair of scan codes, either at once or through the virtual clock.
 */
#include "host/show_keys.h"

#include <cstdint>

#include "platform/machine.h"
#include "platform/virtual_clock.h"

namespace host {
namespace {

constexpr uint8_t EscMake = 0x01;
// The make code with bit 7 set.
constexpr uint8_t EscBreak = 0x81;

}  // namespace

void PressEsc() {
  platform::PressKey(EscMake);
  platform::PressKey(EscBreak);
}

void ScheduleEsc(platform::VirtualClock& clock, double seconds) {
  clock.ScheduleKey(seconds, EscMake);
  clock.ScheduleKey(seconds, EscBreak);
}

}  // namespace host
