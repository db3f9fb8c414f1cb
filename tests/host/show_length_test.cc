/*
 * Checks how a show's length follows from its scene starts and how it is told to the user. The
 * first tests give ClockText plain seconds and ShowLength made-up lists of starts. The later ones
 * go through song files: ShortSong writes one, SceneStartsOfTheSong reads it back, and
 * StartPastTheEnd answers with an empty string when the start is allowed.
 */
#include "host/show_length.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "content/song/xm_module.h"
#include "host/song_cues.h"
#include "show/scene_list.h"
#include "show/scene_status.h"
#include "show/sync_commands.h"
#include "support/show_fixture.h"

namespace host {
namespace {

TEST(ClockTextTest, MinutesSecondsAndHundredthsRounded) {
  struct Case {
    double seconds;
    const char* text;
  };
  // 59.996 rounds to 60.00 and must carry into the minutes, not read "0:60.00".
  const Case cases[] = {
      {0.0, "0:00.00"}, {3.6, "0:03.60"}, {59.996, "1:00.00"}, {161.16, "2:41.16"}, {600.004, "10:00.00"},
  };
  for (const Case& c : cases) EXPECT_EQ(ClockText(c.seconds), c.text) << c.seconds;
}

// Scene starts as SceneStartsOfTheSong gives them for `commands` scene
// commands one second apart.
std::vector<double> StartsOfCommands(int commands) {
  // Two zeros come before the commands, so command n sits at index n + 1.
  std::vector<double> starts{0.0, 0.0};
  for (int n = 1; n <= commands; ++n) starts.push_back(n);
  return starts;
}

TEST(ShowLengthTest, TheSceneCommandAfterTheLastScenesStartEndsTheShow) {
  struct Case {
    const char* name;
    int commands;
    std::optional<double> length;
  };
  // The show ends at index SceneCount + 1, which a list of SceneCount - 1 commands is one entry
  // too short to hold.
  const Case cases[] = {
      {"one short of the end", SceneCount - 1, std::nullopt},
      {"the end and no more", SceneCount, double{SceneCount}},
      {"commands after the end", SceneCount + 3, double{SceneCount}},
      {"no scene command", 0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowLength(StartsOfCommands(c.commands)), c.length) << c.name;
  EXPECT_EQ(ShowLength({}), std::nullopt) << "a song that cannot be read";
}

// A song whose eighteenth scene command, at row 180 of 0.02 s, ends the show at 3.6 s.
std::string ShortSong(int commands) {
  std::vector<fixture::SyncRow> rows;
  for (int n = 1; n <= commands; ++n) rows.push_back({10 * n, NextScene, 0});
  const std::filesystem::path song = fixture::MakeRunFolder("song") / "data.dt2";
  fixture::WriteBytes(song, content::WriteXm(fixture::SyncModule(1, rows)));
  return song.string();
}

TEST(StartPastTheEndTest, SaysSoInHundredthsAsItTellsTheLength) {
  const std::string song = ShortSong(SceneCount);
  const std::string past = "is past the end of the show (0:03.60)";
  struct Case {
    double start;
    std::string line;
  };
  // A start equal to the end is already past it. 3.59 stays below 3.60 and passes.
  const Case cases[] = {
      {0.0, ""},
      {3.59, ""},
      {3.596, "--start 3.596 " + past},  // 3.60 to the hundredth
      {3.6, "--start 3.6 " + past},
      {200.0, "--start 200 " + past},
  };
  for (const Case& c : cases) EXPECT_EQ(StartPastTheEnd(c.start, SceneStartsOfTheSong(song)), c.line) << c.start;
}

TEST(StartPastTheEndTest, ASongWithoutAnEndOrNoSongAtAllHoldsNoStartBack) {
  // Seventeen commands start the last scene at 3.4 s but nothing ends it.
  EXPECT_EQ(StartPastTheEnd(200.0, SceneStartsOfTheSong(ShortSong(SceneCount - 1))), "");
  EXPECT_EQ(StartPastTheEnd(200.0, SceneStartsOfTheSong((fixture::MakeRunFolder("no-song") / "data.dt2").string())),
            "");
}

}  // namespace
}  // namespace host
