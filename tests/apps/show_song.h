// Songs for runs of the whole show: the fixture's silent module with sync
// commands on its 14th channel, one row each.
#pragma once

#include <cstdint>
#include <vector>

#include "content/xm_module.h"
#include "support/show_fixture.h"

namespace test_song {

constexpr int SyncChannel = 13;
constexpr int FirstSyncInstrument = 65;  // instrument 65 + k raises command 0x40 + k
constexpr uint8_t MiddleC = 49;
constexpr int32_t SetFade = 0x42;
constexpr int32_t NextScene = 0x46;

struct SyncRow {
  int row;
  int32_t command;
  int parameter;  // 0-64, through the volume column
};

// The silent module (one 64-row pattern, played in a loop) with `rows`.
inline content::XmModule SongWith(const std::vector<SyncRow>& rows) {
  content::XmModule module = fixture::SilentModule();
  content::XmPattern& pattern = module.patterns[0];
  for (const SyncRow& sync : rows) {
    content::XmCell& cell = pattern.At(sync.row, SyncChannel, module.channels);
    cell.note = MiddleC;
    cell.instrument = static_cast<uint8_t>(FirstSyncInstrument + (sync.command - 0x40));
    cell.volume = static_cast<uint8_t>(0x10 + sync.parameter);
  }
  return module;
}

// The loaded palette shown from the first row on (SetFade 32), so pictures
// are not black.
inline content::XmModule VisibleSong() { return SongWith({{0, SetFade, 32}}); }

}  // namespace test_song
