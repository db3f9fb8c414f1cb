/*
 * Summarises a song file through the kit and passes its cues to SceneStarts; an unreadable file
 * gives an empty list and, on request, the reason.
 */
#include "host/song_cues.h"

#include "kit/kit.h"
#include "kit/sync_cues.h"
#include "show/scene_list.h"

namespace host {

std::vector<double> SceneStartsOfTheSong(const std::string& songFile, std::string* failure) {
  kit::ModuleFileSummary song;
  std::string detail;
  if (const int error = kit::SummariseModuleFile(songFile.c_str(), song, detail); error != 0) {
    if (failure != nullptr) {
      *failure = songFile + ": " + KitErrorMessage(error) + (detail.empty() ? "" : " (" + detail + ")");
    }
    return {};
  }
  return SceneStarts(song.cues);
}

}  // namespace host
