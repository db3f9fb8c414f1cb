// The kit's configuration as the setup screen offers it, and the small file
// in the user's configuration folder that remembers the last accepted one.
#pragma once

#include <optional>
#include <string>

#include "kit/kit_host.h"

namespace kit {

struct KitChoice {
  DeviceChoice device = DeviceChoice::Autodetect;
  std::string sdlDeviceName;
  int mixingRate = 44100;
  bool sixteenBit = true;
  bool stereo = false;
  friend bool operator==(const KitChoice&, const KitChoice&) = default;
};

// $XDG_CONFIG_HOME/vgashow/kit.conf, or ~/.config/vgashow/kit.conf; empty
// when neither the variable nor HOME is set.
std::string SettingsFilePath();
// The remembered choice; nullopt when the file is missing or unreadable.
std::optional<KitChoice> ReadSettingsFile(const std::string& path);
// Writes the file, making its folder; false when that fails.
bool WriteSettingsFile(const std::string& path, const KitChoice& choice);

}  // namespace kit
