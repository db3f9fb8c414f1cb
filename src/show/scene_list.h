// The scenes as the programs list them (show --list-scenes, show-data
// syncs) with the times the song starts them, and the show's times as a
// clock shows them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "kit/sync_cues.h"

// When each scene begins to be heard, by scene number: scene 1 with the
// song, and the n-th scene command starts scene n + 1 (entry 0 is no
// scene). One entry per scene command, whatever SceneCount says: a song
// with fewer leaves the later scenes out, and the entries past SceneCount
// are commands after the last scene's start, the first of which ends the
// show.
std::vector<double> SceneStarts(const std::vector<kit::SyncCue>& cues);

// The end of the show from scene starts as SceneStarts gives them: the
// scene command after the last scene's start; nothing when the song has
// none (the show then runs on for as long as the song loops).
std::optional<double> ShowLength(const std::vector<double>& starts);

// Seconds of the show as minutes, seconds and hundredths: "2:05.30".
std::string ClockText(double seconds);

// A heading, then one line per scene, 1 to SceneCount: its number, when it
// starts, how long it lasts and its name; then where the show ends. `starts`
// is as SceneStarts gives it; a time it does not hold is "-".
std::string SceneListText(const std::vector<double>& starts);
