#include "content/song/song.h"

#include <cstdio>
#include <fstream>
#include <iterator>

#include "content/song/song_arrangement.h"
#include "content/song/song_score.h"
#include "kit/sync_cues.h"
#include "show/scene_status.h"

namespace content {
namespace {

constexpr int InvalidModule = 15;

void PrintCueSheet(const std::vector<kit::SyncCue>& cues) {
  std::printf("order  row  seconds  command        parameter  scene\n");
  int scenes = 0;
  for (const kit::SyncCue& cue : cues) {
    std::printf("%5d  %3d  %7.3f  %-13s  %9d", cue.order, cue.row, cue.seconds, SyncCommandName(cue.command),
                static_cast<int>(cue.parameter));
    if (cue.command == static_cast<int32_t>(SyncCommand::NextScene)) {
      // The scene as a viewer counts it, the number show --scene takes.
      const int bound = SceneStartedByNextScene(++scenes);
      if (bound > LastSceneBound)
        std::printf("  end of show");
      else
        std::printf("  %d", SceneOfBound(bound));
    }
    std::printf("\n");
  }
}

}  // namespace

std::vector<uint8_t> ComposeSongModule() { return WriteXm(ComposeSong()); }

int PrintSyncCueSheet(const std::string& moduleFile) {
  const char* path = moduleFile.c_str();
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::fprintf(stderr, "show-data: cannot open %s\n", path);
    return 1;
  }
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  std::vector<kit::SyncCue> cues;
  if (kit::ListSyncCues(bytes.data(), bytes.size(), cues) == InvalidModule) {
    std::fprintf(stderr, "show-data: %s is not an Extended Module of at least 14 channels\n", path);
    return 1;
  }
  PrintCueSheet(cues);
  return 0;
}

}  // namespace content
