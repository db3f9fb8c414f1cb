// The key a host presses for the show itself: Esc, which ends it, as the
// keyboard reports it on port 60h, make code then break code.
#pragma once

namespace platform {
class VirtualClock;
}

namespace host {

// Esc pressed and let go now, one interrupt each.
void PressEsc();
// Esc pressed and let go at `seconds` of virtual time.
void ScheduleEsc(platform::VirtualClock& clock, double seconds);

}  // namespace host
