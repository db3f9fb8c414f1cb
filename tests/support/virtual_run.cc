/*
 * Runs ShowMain to its end under a virtual clock with scripted keys, commands and settings. The
 * machine and the kit are reset and configured first, then a frame observer does the work during
 * the run: it posts commands that are due, scans out the picture and logs the state. The clock and
 * the kit are put back afterwards, so one run does not shape the next.
 */
#include "support/virtual_run.h"

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "kit/kit.h"
#include "kit/kit_host.h"
#include "platform/machine.h"
#include "platform/virtual_clock.h"
#include "show/entry.h"
#include "show/scene_status.h"
#include "show/sync_timer.h"

namespace fixture {

namespace {

// The mixed music goes nowhere; the kit still mixes at its software rate.
class DiscardingRecorder final : public kit::AudioRecorder {
 public:
  void WriteSamples(const int16_t*, size_t) override {}
};

// The working directory belongs to the whole process, so the destructor puts it back even if the
// show throws.
class CurrentDirectory {
 public:
  explicit CurrentDirectory(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~CurrentDirectory() { std::filesystem::current_path(previous_); }

 private:
  std::filesystem::path previous_;
};

}  // namespace

RunResult RunShowVirtually(const std::filesystem::path& folder, const RunScript& script) {
  platform::ResetMachine();
  platform::VbeSettings vbe;
  vbe.mode101Available = script.vesaAvailable;
  platform::SetVbeSettings(vbe);
  platform::VirtualClock clock(script.framesPerSecond);
  platform::SetClock(&clock);

  DiscardingRecorder recorder;
  kit::ResetKit();
  kit::HostSettings settings;
  settings.showSetupScreen = false;
  settings.device = script.silentDevice ? kit::DeviceChoice::Silent : kit::DeviceChoice::Autodetect;
  settings.recorder = &recorder;
  kit::SetHostSettings(settings);

  for (const auto& [seconds, code] : script.keys) clock.ScheduleKey(seconds, code);
  // Scan code 1 is Esc. It is scheduled for each run, whatever other keys the script holds.
  clock.ScheduleKey(script.escAfterSeconds, 0x01);

  RunResult result;
  std::vector<ScriptedCommand> commands = script.commands;
  // The observer looks only at the next command, so they must be in tick order; the stable sort
  // keeps commands for the same tick in the order given.
  std::stable_sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.tick < b.tick; });
  size_t nextCommand = 0;
  auto pixels = std::make_unique<uint8_t[]>(platform::ScanOutBufferBytes);
  clock.SetFrameObserver([&] {
    // One command per tick: the slot holds one.
    int32_t pendingCommand, pendingParameter;
    // Taking is the way to see whether the slot is full, so a command found there is put back at
    // once. Two commands for tick 10 therefore go out one after the other, the second at a later
    // frame, once the handler has taken the first.
    const bool slotFull = KitTakeSyncCommand(&pendingCommand, &pendingParameter);
    if (slotFull) KitPostSyncCommand(pendingCommand, pendingParameter);
    if (!slotFull && nextCommand < commands.size() && TickCount.load() >= commands[nextCommand].tick) {
      KitPostSyncCommand(commands[nextCommand].command, commands[nextCommand].parameter);
      ++nextCommand;
    }
    platform::ScanOutFrame frame;
    platform::ScanOut(pixels.get(), frame);
    if (script.onFrame) script.onFrame(pixels.get(), frame);
    result.frames.push_back({clock.FrameCount(), clock.Seconds(), TickCount.load(), SceneIndex.load(),
                             CurrentScene.bound.load(), CurrentScene.hasTime.load(), CurrentScene.lastTime.load(),
                             std::string(platform::ScanOutModeName(frame.mode)), frame.width, frame.height});
  });

  std::vector<std::string> arguments = {"show"};
  arguments.insert(arguments.end(), script.arguments.begin(), script.arguments.end());
  // These pointers lead into the strings of `arguments`, which must not change until ShowMain
  // returns. The closing null is not counted in argc.
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  {
    CurrentDirectory inFolder(folder);
    result.status = ShowMain(static_cast<int>(arguments.size()), argv.data());
  }
  // The clock is a local variable, so the machine must let go of its address before this function
  // returns.
  platform::SetClock(nullptr);
  kit::ResetKit();
  return result;
}

std::vector<ScriptedCommand> SceneCommandsAt(const std::vector<int32_t>& ticks) {
  std::vector<ScriptedCommand> commands;
  // The ticks may come in any order, since RunShowVirtually sorts the commands.
  for (int32_t tick : ticks) commands.push_back({tick, NextScene, 0});
  return commands;
}

}  // namespace fixture
