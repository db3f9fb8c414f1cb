// The show in real time under SDL's dummy video and audio drivers: the kit
// plays the music, its scene commands take the show through every scene,
// and the show ends by itself.
#include <gtest/gtest.h>

#include "apps/child_process.h"
#include "show/sync_commands.h"
#include "support/show_fixture.h"

namespace {

// Eighteen scene commands, one every tenth row at one tick per row (0.2 s apart).
TEST(ShowInRealTimeTest, TheMusicsSceneCommandsPlayTheShowToItsEnd) {
  std::vector<fixture::SyncRow> cues = {{0, SetFade, 32}};
  for (int i = 1; i <= 18; ++i) cues.push_back({10 * i, NextScene, 0});
  const auto folder = fixture::MakeRunFolder("run");
  fixture::WriteShowData(folder, fixture::DefaultBlocks(), fixture::SyncModule(1, cues));

  test_process::Launch launch;
  launch.arguments = {test_process::BuiltProgram("show").string()};
  launch.folder = folder;
  launch.setEnvironment = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"},
                           {"XDG_CONFIG_HOME", folder.string()}};
  launch.errorFile = folder / "stderr.txt";
  EXPECT_EQ(test_process::RunToEnd(launch), 0) << test_process::ReadText(launch.errorFile);
  EXPECT_EQ(test_process::ReadText(launch.errorFile), "");
}

}  // namespace
