// The cue sheet of a module's sync channel: every sync command the player
// raises from the song's start to its end, with where and when it falls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kit {

struct SyncCue {
  int order;
  int row;
  double seconds;  // from the song's start to the row's start, in player ticks of 2.5 / BPM s
  int32_t command;
  int32_t parameter;
};

// Plays the module (bytes of an Extended Module) as the kit plays it, from
// the start until the first time it reaches its restart point or stops, and
// fills `cues`. Returns 0, or the kit error 15 when it is not a module the
// kit can play.
int ListSyncCues(const uint8_t* module, size_t size, std::vector<SyncCue>& cues);

// A module file as the kit loads data.dt2, and one pass of its song.
struct ModuleFileSummary {
  int channels = 0;
  int patterns = 0;
  double seconds = 0;
  std::vector<SyncCue> cues;
};
// Returns 0, or the kit's error number with `detail` saying more where the
// number alone does not (see LoadModuleFile).
int SummariseModuleFile(const char* fileName, ModuleFileSummary& summary, std::string& detail);

class LoadedModule;
// The same walk over a loaded module; returns the seconds of that one pass,
// or nothing when the player cannot start.
std::optional<double> WalkSyncCues(LoadedModule& module, std::vector<SyncCue>& cues);

}  // namespace kit
