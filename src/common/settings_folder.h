// The folder the show keeps the user's settings in: the sound kit's kit.conf
// and the window's show.conf.
#pragma once

#include <filesystem>
#include <string>

// tideglass in $XDG_CONFIG_HOME, else in ~/.config; empty when neither
// XDG_CONFIG_HOME nor HOME is set.
std::filesystem::path SettingsFolder();

// Earlier versions kept the settings in vgashow beside it. While the settings
// folder is not there and that one is, it becomes the settings folder (a
// rename, so it happens once). One line that says so, or why it could not
// be; empty when there was nothing to move.
std::string MoveOldSettingsFolder();
