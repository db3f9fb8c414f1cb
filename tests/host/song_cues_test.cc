/*
 * Checks the list of scene starts read from a song file. SceneStartsOfASong writes a module with
 * the given sync rows and reads it back, so writing and reading are tested together. The expected
 * times are row numbers multiplied by the length of a row.
 */
#include "host/song_cues.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "content/song/xm_module.h"
#include "show/scene_status.h"
#include "show/sync_commands.h"
#include "support/show_fixture.h"

namespace host {
namespace {

using testing::DoubleNear;
using testing::ElementsAre;

// The fixture's song at one tick per row and 125 BPM: 2.5 / 125 s a row.
constexpr double SecondsPerRow = 0.02;
// Row times are computed in floating point, so they are compared within a margin far below one
// row.
constexpr double Tolerance = 1e-9;

std::vector<double> SceneStartsOfASong(const std::vector<fixture::SyncRow>& rows) {
  const std::filesystem::path song = fixture::MakeRunFolder("song") / "data.dt2";
  fixture::WriteBytes(song, content::WriteXm(fixture::SyncModule(1, rows)));
  return SceneStartsOfTheSong(song.string());
}

TEST(SceneStartsTest, FewerSceneCommandsThanScenesLeaveTheLaterScenesOut) {
  // The other sync commands start no scene.
  EXPECT_THAT(
      SceneStartsOfASong({{10, Flash, 1}, {20, NextScene, 0}, {30, SetFade, 32}, {50, NextScene, 0}}),
      ElementsAre(0.0, 0.0, DoubleNear(20 * SecondsPerRow, Tolerance), DoubleNear(50 * SecondsPerRow, Tolerance)));
}

TEST(SceneStartsTest, CommandsPastTheLastSceneComeAfterItsStart) {
  constexpr int Commands = SceneCount + 1;
  constexpr int RowsApart = 4;
  std::vector<fixture::SyncRow> rows;
  for (int n = 1; n <= Commands; ++n) rows.push_back({RowsApart * n, NextScene, 0});
  const std::vector<double> starts = SceneStartsOfASong(rows);
  // The two leading zeros make the list two longer than the commands. The check must stop the
  // test, since the indexing below relies on it.
  ASSERT_EQ(starts.size(), size_t{Commands} + 2);
  // Index SceneCount holds command SceneCount - 1, the one that starts the last scene.
  EXPECT_NEAR(starts[SceneCount], RowsApart * (SceneCount - 1) * SecondsPerRow, Tolerance);
  // The last command, where a recording expects the show to end.
  EXPECT_NEAR(starts.back(), RowsApart * Commands * SecondsPerRow, Tolerance);
}

TEST(SceneStartsTest, ASongThatCannotBeReadHasNone) {
  EXPECT_THAT(SceneStartsOfTheSong((fixture::MakeRunFolder("no-song") / "data.dt2").string()), testing::IsEmpty());
}

}  // namespace
}  // namespace host
