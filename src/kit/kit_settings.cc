/*
 * Keeps the sound choice between runs as key=value lines in a small text file. The writer puts out
 * the same keys and words that the reader compares against, so a change to either needs the other.
 * A separate step copies a choice into the host settings.
 */
#include "kit/kit_settings.h"

#include <filesystem>
#include <fstream>

#include "common/settings_folder.h"

namespace kit {
namespace {

constexpr char FileName[] = "kit.conf";

const char* DeviceKeyword(DeviceChoice device) {
  switch (device) {
    case DeviceChoice::SdlDevice: return "sdl";
    case DeviceChoice::Silent: return "silent";
    case DeviceChoice::Autodetect: break;
  }
  return "autodetect";
}

}  // namespace

std::string SettingsFilePath() {
  const std::filesystem::path folder = SettingsFolder();
  if (folder.empty()) return {};
  return (folder / FileName).string();
}

std::optional<KitChoice> ReadSettingsFile(const std::string& path) {
  std::ifstream file(path);
  if (!file) return std::nullopt;
  // Starts from the defaults, so a key the file lacks keeps its default; a repeated key takes its
  // last value.
  KitChoice choice;
  std::string line;
  while (std::getline(file, line)) {
    // Splits at the first '=' only: "sdl-device=A=B" yields the name "A=B".
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
    if (key == "device") {
      choice.device = value == "sdl"      ? DeviceChoice::SdlDevice
                      : value == "silent" ? DeviceChoice::Silent
                                          : DeviceChoice::Autodetect;
    } else if (key == "sdl-device") {
      choice.sdlDeviceName = value;
    } else if (key == "rate") {
      choice.mixingRate = std::atoi(value.c_str());
    } else if (key == "bits") {
      // Only exactly "8" selects 8-bit; "16" or an unknown word gives 16-bit.
      choice.sixteenBit = value != "8";
    } else if (key == "channels") {
      choice.stereo = value == "stereo";
    }
  }
  return choice;
}

bool WriteSettingsFile(const std::string& path, const KitChoice& choice) {
  // Taking an error code keeps create_directories from throwing on a filesystem error; a folder
  // still missing makes the open below fail, which returns false.
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  std::ofstream file(path, std::ios::trunc);
  file << "device=" << DeviceKeyword(choice.device) << "\n"
       << "sdl-device=" << choice.sdlDeviceName << "\n"
       << "rate=" << choice.mixingRate << "\n"
       << "bits=" << (choice.sixteenBit ? 16 : 8) << "\n"
       << "channels=" << (choice.stereo ? "stereo" : "mono") << "\n";
  return static_cast<bool>(file);
}

// Leaves the other host settings, such as the recorder and keepDevice, as they were.
void TakeChoice(const KitChoice& choice, HostSettings& settings) {
  settings.device = choice.device;
  settings.sdlDeviceName = choice.sdlDeviceName;
  settings.mixingRate = choice.mixingRate;
  settings.sixteenBit = choice.sixteenBit;
  settings.stereo = choice.stereo;
}

}  // namespace kit
