// The song's instruments, synthesized when the song is composed. Instruments
// 65 to 71 are the sync instruments: short silent samples that only carry a
// command to the show.
#pragma once

#include <cstdint>
#include <vector>

#include "content/song/xm_module.h"

namespace content {

namespace SongInstrument {
constexpr uint8_t Kick = 1;
constexpr uint8_t Snare = 2;
constexpr uint8_t ClosedHat = 3;
constexpr uint8_t OpenHat = 4;
constexpr uint8_t Crash = 5;
constexpr uint8_t Tom = 6;
constexpr uint8_t Bass = 7;
constexpr uint8_t Pad = 8;
constexpr uint8_t Lead = 9;
constexpr uint8_t Pluck = 10;
constexpr uint8_t Bell = 11;
constexpr uint8_t Riser = 12;
}  // namespace SongInstrument

// All 71 instruments, in XM order (instrument k at index k - 1); the ones
// between the music's and the sync instruments are empty.
std::vector<XmInstrument> SongInstruments();

}  // namespace content
