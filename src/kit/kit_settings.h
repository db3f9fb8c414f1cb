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

// kit.conf in the settings folder (common/settings_folder.h); empty when
// there is none.
std::string SettingsFilePath();
// The remembered choice; nullopt when the file is missing or unreadable.
std::optional<KitChoice> ReadSettingsFile(const std::string& path);
// Writes the file, making its folder; false when that fails.
bool WriteSettingsFile(const std::string& path, const KitChoice& choice);

// The choice as the settings a host gives the kit: the device, rate and mode.
void TakeChoice(const KitChoice& choice, HostSettings& settings);

}  // namespace kit
