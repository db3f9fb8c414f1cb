// A start at or past the end of the show (ShowLength, show/scene_list.h) is
// a mistake of the command line, which a host tells before anything starts.
#pragma once

#include <string>
#include <vector>

namespace host {

// The line, without the program's name, that says `start` is at or past the
// end of the show whose scene starts are `sceneStarts` (as SceneStarts gives
// them); empty when the start is before the end or the end is not known.
std::string StartPastTheEnd(double start, const std::vector<double>& sceneStarts);

}  // namespace host
