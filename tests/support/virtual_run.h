// Runs the whole show in virtual time inside a test, with scripted scene
// commands and keys, and keeps what every output frame showed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/machine.h"

namespace fixture {

struct FrameLog {
  int64_t frame;
  double seconds;
  int32_t tick;
  int32_t sceneIndex;
  int32_t bound;
  bool hasTime;
  int32_t time;
  std::string mode;
  int32_t width, height;
};

struct ScriptedCommand {
  int32_t tick;  // posted once TickCount has reached it
  int32_t command;
  int32_t parameter;
};

struct RunScript {
  std::vector<std::string> arguments;  // after the program name
  std::vector<ScriptedCommand> commands;
  std::vector<std::pair<double, uint8_t>> keys;  // seconds, scan code
  int32_t framesPerSecond = 70;
  double escAfterSeconds = 120;  // ends a run that would never end
  bool silentDevice = false;     // the silent device instead of mixing in virtual time
  bool vesaAvailable = true;
  // Sees every output frame's picture (width x height indices) and DAC as it is scanned out.
  std::function<void(const uint8_t* pixels, const platform::ScanOutFrame& frame)> onFrame;
};

struct RunResult {
  int status = -1;
  std::vector<FrameLog> frames;
};

// Runs ShowMain with `folder` as the current directory.
RunResult RunShowVirtually(const std::filesystem::path& folder, const RunScript& script);

// NextScene commands at the given ticks.
std::vector<ScriptedCommand> SceneCommandsAt(const std::vector<int32_t>& ticks);

}  // namespace fixture
