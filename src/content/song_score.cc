/*
 * Composes the module in memory: empty patterns played in order, then kicks on channel 0 and show
 * commands on the sync channel, both written through CellAt.
 */
#include "content/song_score.h"

#include "content/song_arrangement.h"
#include "content/song_instruments.h"

namespace content {
namespace {

// absoluteRow counts from the song's start, and the pattern it falls in must already exist.
XmCell& CellAt(XmModule& module, int absoluteRow, int channel) {
  XmPattern& pattern = module.patterns[absoluteRow / RowsPerPattern];
  return pattern.At(absoluteRow % RowsPerPattern, channel, module.channels);
}

// Volumes 0 to 64 become 0x10 to 0x50, so the kick's 48 is stored as 0x40.
constexpr uint8_t VolumeColumn(int volume) { return static_cast<uint8_t>(0x10 + volume); }

void WriteCues(XmModule& module) {
  for (const SongCue& cue : SongCues())
    CellAt(module, cue.AbsoluteRow(), SyncChannel) =
        XmCell{49, SyncInstrumentOf(cue.command), VolumeColumn(cue.parameter), 0, 0};
}

void WriteBeat(XmModule& module) {
  for (int row = 0; row < SongBars * RowsPerBar; row += 4)
    CellAt(module, row, 0) = XmCell{49, SongInstrument::Kick, VolumeColumn(48), 0, 0};
}

}  // namespace

XmModule ComposeSong() {
  XmModule module;
  module.name = "show";
  module.channels = SongChannels;
  module.speed = SongSpeed;
  module.bpm = SongBpm;
  // Order and pattern numbers are equal, so absolute rows follow playing order.
  for (int order = 0; order < SongPatterns; ++order) {
    module.orders.push_back(static_cast<uint8_t>(order));
    module.patterns.push_back(module.EmptyPattern(RowsPerPattern));
  }
  module.instruments = SongInstruments();
  WriteBeat(module);
  WriteCues(module);
  return module;
}

}  // namespace content
