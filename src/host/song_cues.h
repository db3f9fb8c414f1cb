// When the song moves the show from scene to scene, by the cue sheet of its
// sync channel: where a seek to a scene slows down to arrive, how long a
// recording is expected to be, and when show --list-scenes lists them.
#pragma once

#include <string>
#include <vector>

namespace host {

// When each scene begins to be heard, as SceneStarts (show/scene_list.h)
// gives it, for a song file read as the kit reads data.dt2; empty when it
// cannot be read (the show itself then says what is wrong), with
// `failure`, when given, set to one line that says why.
std::vector<double> SceneStartsOfTheSong(const std::string& songFile, std::string* failure = nullptr);

}  // namespace host
