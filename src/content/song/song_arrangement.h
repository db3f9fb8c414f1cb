// The plan of the show's song: its length, where each section sits, and the
// cues of the sync channel that fade, flash and move the show from scene to
// scene. Everything is counted in bars of 16 rows (4 rows to a beat).
#pragma once

#include <cstdint>
#include <vector>

#include "kit/sync_rows.h"
#include "show/sync_commands.h"

namespace content {

constexpr int SongSpeed = 6;
constexpr int SongBpm = 125;
constexpr int RowsPerBar = 16;
constexpr int BarsPerPattern = 4;
constexpr int RowsPerPattern = RowsPerBar * BarsPerPattern;
constexpr int SongBars = 84;
constexpr int SongPatterns = SongBars / BarsPerPattern;
constexpr int SongChannels = 14;
constexpr int SyncChannel = kit::SyncChannelIndex;

// The sync commands, as the show's timer numbers them; the sync instrument
// of a command is 65 + (command - 0x40).
using ::SyncCommand;
constexpr int FirstSyncInstrument = kit::FirstSyncInstrument;
constexpr int LastSyncInstrument = kit::LastSyncInstrument;

constexpr uint8_t SyncInstrumentOf(SyncCommand command) {
  return static_cast<uint8_t>(FirstSyncInstrument + (static_cast<int>(command) - 0x40));
}

// The command's name as the cue sheet prints it ("NextScene").
const char* SyncCommandName(int command);

// One row of the sync channel as the song means it.
struct SongCue {
  int bar = 0;
  int row = 0;  // within the bar, 0-15
  SyncCommand command = SyncCommand::NextScene;
  int parameter = 0;  // 0-64

  int AbsoluteRow() const { return bar * RowsPerBar + row; }
  int Order() const { return AbsoluteRow() / RowsPerPattern; }
  int PatternRow() const { return AbsoluteRow() % RowsPerPattern; }
};

// Every cue of the song, in playing order.
const std::vector<SongCue>& SongCues();

// The bound of the scene that the n-th NextScene command (1-based) starts:
// the show itself steps over bound 16, and the 18th command ends the show.
int SceneStartedByNextScene(int n);
constexpr int EndOfShow = 20;  // what SceneStartedByNextScene gives for the last command

}  // namespace content
