// How long the show lasts, by the song's cue sheet: it ends at the scene
// command after the last scene's start. A start at or past that end is a
// mistake of the command line, which a host tells before anything starts.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace host {

// A time as m:ss.cc ("2:41.16").
std::string ClockText(double seconds);

// The end of the show from the scene starts of SceneStarts; nothing when
// the song has no scene command after the last scene's start (the show then
// runs on for as long as the song loops).
std::optional<double> ShowLength(const std::vector<double>& sceneStarts);

// The line, without the program's name, that says `start` is at or past the
// end of the show `songFile` plays; empty when the start is before the end
// or the song cannot be read (the show itself then says what is wrong).
std::string StartPastTheEnd(double start, const std::string& songFile);

}  // namespace host
