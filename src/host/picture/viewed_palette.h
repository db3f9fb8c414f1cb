// The palette a viewer is shown for a scan-out. A mode set loads the video
// BIOS's default colours, and the show's own palette follows at the sync
// timer's next tick. On the PC that lasted less than a tick while the
// monitor was re-syncing to the new mode anyway; in a 60 Hz window it would
// be a whole frame of garish colours in the middle of a black fade. So what
// is meant for viewing (the window, the video) shows black from a mode change until the
// first palette write after it. The recorder's frame dump keeps what the
// card holds.
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace host {

// The frame's own DAC palette (768 bytes), or black while the DAC still
// holds the colours of the last mode set.
const uint8_t* ViewedPalette(const platform::ScanOutFrame& frame);

}  // namespace host
