#include "host/song_cues.h"

#include "kit/sync_cues.h"
#include "show/scene_list.h"

namespace host {

std::vector<double> SceneStartsOfTheSong(const std::string& songFile) {
  kit::ModuleFileSummary song;
  std::string detail;
  if (kit::SummariseModuleFile(songFile.c_str(), song, detail) != 0) return {};
  return SceneStarts(song.cues);
}

}  // namespace host
