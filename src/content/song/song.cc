/*
 * Composes the song's module bytes and prints the cue sheet of a module file. PrintSyncCueSheet
 * reads the file, has the kit list its sync cues, and prints the scene list followed by the cues.
 * Failures are returned as text before anything is printed, so stdout gets either both tables or
 * nothing.
 */
#include "content/song/song.h"

#include <cstdio>

#include "common/whole_file.h"
#include "content/song/song_arrangement.h"
#include "content/song/song_score.h"
#include "kit/kit.h"
#include "kit/sync_cues.h"
#include "show/scene_list.h"
#include "show/scene_names.h"
#include "show/scene_status.h"

namespace content {
namespace {

// Beside each scene command, the scene it starts by the number show --scene
// takes and the name the scene list gives it.
void PrintCueSheet(const std::vector<kit::SyncCue>& cues) {
  std::printf("order  row  seconds  command        parameter  scene\n");
  int scenes = 0;
  for (const kit::SyncCue& cue : cues) {
    std::printf("%5d  %3d  %7.3f  %-13s  %9d", cue.order, cue.row, cue.seconds, SyncCommandName(cue.command),
                static_cast<int>(cue.parameter));
    if (cue.command == static_cast<int32_t>(SyncCommand::NextScene)) {
      // The count is raised first because the commands are numbered from 1. The 14th starts bound
      // 15 and the 15th bound 17, since bound 16 is stepped over. Scene 0 stands for the end of
      // the show.
      const int scene = SceneOfBound(SceneStartedByNextScene(++scenes));
      const std::string_view name = SceneName(scene);
      if (scene == 0)
        std::printf("  end of show");
      else
        std::printf("  %d %.*s", scene, static_cast<int>(name.size()), name.data());
    }
    std::printf("\n");
  }
}

}  // namespace

std::vector<uint8_t> ComposeSongModule() { return WriteXm(ComposeSong()); }

std::string PrintSyncCueSheet(const std::string& moduleFile) {
  std::vector<uint8_t> bytes;
  const WholeFileResult read = ReadWholeFile(moduleFile.c_str(), MaxModuleFileBytes, bytes);
  if (read.fault != WholeFileFault::None) return moduleFile + ": cannot open (" + read.failure + ")";
  std::vector<kit::SyncCue> cues;
  if (kit::ListSyncCues(bytes.data(), bytes.size(), cues) == KitErrorInvalidModule) {
    return moduleFile + " is not an Extended Module of at least 14 channels";
  }
  std::printf("%s\n", SceneListText(SceneStarts(cues)).c_str());
  PrintCueSheet(cues);
  return {};
}

}  // namespace content
