// The song's instruments, synthesized when the song is composed. Instruments
// 65 to 71 are the sync instruments: short silent samples that only carry a
// command to the show.
#pragma once

#include <cstdint>
#include <vector>

#include "content/xm_module.h"

namespace content {

namespace SongInstrument {
constexpr uint8_t Kick = 1;
}  // namespace SongInstrument

// All 71 instruments, in XM order (instrument k at index k - 1).
std::vector<XmInstrument> SongInstruments();

}  // namespace content
