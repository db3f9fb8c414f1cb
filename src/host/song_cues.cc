#include "host/song_cues.h"

#include "show/sync_commands.h"

namespace host {

std::vector<double> SceneStarts(const std::vector<kit::SyncCue>& cues) {
  std::vector<double> starts{0.0, 0.0};
  for (const kit::SyncCue& cue : cues) {
    if (cue.command == NextScene) starts.push_back(cue.seconds);
  }
  return starts;
}

std::vector<double> SceneStartsOfTheSong(const std::string& songFile) {
  kit::ModuleFileSummary song;
  std::string detail;
  if (kit::SummariseModuleFile(songFile.c_str(), song, detail) != 0) return {};
  return SceneStarts(song.cues);
}

}  // namespace host
