// The show's own song, composed in code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

// The Extended Module that becomes data.dt2 (deterministic: the same bytes on every call).
std::vector<uint8_t> ComposeSongModule();

// `show-data syncs FILE`: prints the scene list with the times a module
// file's sync channel starts the scenes, then that channel's cue sheet.
// Returns an empty string, or the line that says why it cannot.
std::string PrintSyncCueSheet(const std::string& moduleFile);

}  // namespace content
