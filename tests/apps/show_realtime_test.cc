// The show in real time under SDL's dummy video and audio drivers: the kit
// plays the music, its scene commands take the show through every scene,
// and the show ends by itself; and what the show says when something it
// needs is not there.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "apps/child_process.h"
#include "show/sync_commands.h"
#include "support/show_fixture.h"

namespace {

// Eighteen scene commands, one every tenth row at one tick per row (0.2 s apart).
void WriteShortShow(const std::filesystem::path& folder) {
  std::vector<fixture::SyncRow> cues = {{0, SetFade, 32}};
  for (int i = 1; i <= 18; ++i) cues.push_back({10 * i, NextScene, 0});
  fixture::WriteShowData(folder, fixture::DefaultBlocks(), fixture::SyncModule(1, cues));
}

test_process::Launch DummyDriverLaunch(const std::filesystem::path& folder) {
  test_process::Launch launch;
  launch.arguments = {test_process::BuiltProgram("show").string()};
  launch.folder = folder;
  launch.setEnvironment = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"},
                           {"XDG_CONFIG_HOME", folder.string()}};
  launch.errorFile = folder / "stderr.txt";
  return launch;
}

TEST(ShowInRealTimeTest, TheMusicsSceneCommandsPlayTheShowToItsEnd) {
  const auto folder = fixture::MakeRunFolder("run");
  WriteShortShow(folder);
  const test_process::Launch launch = DummyDriverLaunch(folder);
  EXPECT_EQ(test_process::RunToEnd(launch), 0) << test_process::ReadText(launch.errorFile);
  EXPECT_EQ(test_process::ReadText(launch.errorFile), "");
}

struct MessageCase {
  const char* name;
  std::map<std::string, std::string> set;  // over the dummy drivers' environment
  std::vector<std::string> unset;
  int status;
  // The one line on the standard error stream: it starts with `start` and
  // ends with `end`.
  const char* start;
  const char* end;
};

void PrintTo(const MessageCase& c, std::ostream* out) { *out << c.name; }

class ShowMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(ShowMessageTest, OneLineOfTheShowsOwnSaysWhatIsWrong) {
  const MessageCase& c = GetParam();
  const auto folder = fixture::MakeRunFolder("run");
  WriteShortShow(folder);
  test_process::Launch launch = DummyDriverLaunch(folder);
  for (const auto& [name, value] : c.set) launch.setEnvironment[name] = value;
  launch.unsetEnvironment = c.unset;
  for (const std::string& name : c.unset) launch.setEnvironment.erase(name);
  EXPECT_EQ(test_process::RunToEnd(launch), c.status);
  const std::string errors = test_process::ReadText(launch.errorFile);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(errors.rfind(c.start, 0), 0u) << errors;
  const std::string end = std::string(c.end) + "\n";
  EXPECT_TRUE(errors.size() >= end.size() && errors.compare(errors.size() - end.size(), end.size(), end) == 0)
      << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ShowMessageTest,
    testing::Values(
        MessageCase{"NoAudioDriver", {{"SDL_AUDIODRIVER", "none-such"}}, {}, 0, "show: no sound device (",
                    "): playing without sound"},
        // ALSA's library has lines of its own for a card it cannot find.
        MessageCase{"AlsaWithoutItsCard", {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CARD", "NoSuchCard"}}, {}, 0,
                    "show: no sound device (", "): playing without sound"},
        // Wayland's library has a line of its own for a missing runtime folder.
        MessageCase{"NoDisplayNorRuntimeFolder", {}, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY",
                    "XDG_RUNTIME_DIR"}, 1, "show: no display: ", "(DISPLAY is not set)"}),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.name; });

}  // namespace
