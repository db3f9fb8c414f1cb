// The folders a user keeps their files in, as the XDG base directories name
// them: $XDG_CONFIG_HOME, else ~/.config; $XDG_PICTURES_DIR, else ~/Pictures.
#pragma once

#include <filesystem>

// `variable`'s folder, else `underHome` in the home folder; empty when
// neither variable is set.
std::filesystem::path UserFolder(const char* variable, const char* underHome);
