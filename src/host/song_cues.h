// When the song moves the show from scene to scene, by the cue sheet of its
// sync channel: where a seek to a scene slows down to arrive, and how long
// a recording is expected to be.
#pragma once

#include <string>
#include <vector>

#include "kit/sync_cues.h"

namespace host {

// When each scene begins to be heard, by scene number: scene 1 with the
// song, and the n-th scene command starts scene n + 1 (entry 0 is no
// scene). One entry per scene command, whatever SceneCount says: a song
// with fewer leaves the later scenes out, and the entries past SceneCount
// are commands after the last scene's start, the first of which ends the
// show.
std::vector<double> SceneStarts(const std::vector<kit::SyncCue>& cues);

// The same for a song file, read as the kit reads data.dt2; empty when it
// cannot be read (the show itself then says what is wrong).
std::vector<double> SceneStartsOfTheSong(const std::string& songFile);

}  // namespace host
