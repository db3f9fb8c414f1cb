/*
 * Checks scene names, the mapping between scenes and bounds, clock formatting and the timetable
 * text. SceneStarts turns a song's cues into a vector indexed by scene number, with a 0.0 at index
 * 0 that belongs to no scene, and SceneListText lays such a vector out as a header, one line per
 * scene and an end line. EvenStarts builds the same kind of vector with round times, so the text
 * is tested apart from the cues.
 */
#include "show/scene_list.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "show/scene_names.h"
#include "show/sync_commands.h"

namespace {

// getline drops the line breaks, and one at the very end of the text adds no empty line, so the
// size is the count of printed lines.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The names are read on screen and drawn by the window's own small font:
// a few lower-case words each, one space apart, and no two alike.
TEST(SceneNamesTest, EveryNameIsAFewLowerCaseWords) {
  std::set<std::string_view> seen;
  for (int scene = 1; scene <= SceneCount; ++scene) {
    const std::string_view name = SceneName(scene);
    SCOPED_TRACE(scene);
    // Braces are needed here: with parentheses the line would declare a function named words.
    std::istringstream words{std::string(name)};
    int count = 0;
    for (std::string word; words >> word;) ++count;
    EXPECT_GE(count, 2);
    EXPECT_LE(count, 5);
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz "), std::string_view::npos) << name;
    // The extraction above skips a stretch of spaces of any length, so the word count would not
    // notice a double space.
    EXPECT_EQ(name.find("  "), std::string_view::npos) << name;
    EXPECT_NE(name.front(), ' ');
    EXPECT_NE(name.back(), ' ');
    EXPECT_TRUE(seen.insert(name).second) << name;
  }
}

TEST(SceneNamesTest, NumbersOutsideTheScenesHaveNoName) {
  for (int number : {-1, 0, SceneCount + 1}) EXPECT_EQ(SceneName(number), "") << number;
  EXPECT_EQ(SceneName(1), "knot in flight");
  EXPECT_EQ(SceneName(SceneCount), "end card");
}

TEST(SceneNumbersTest, EverySceneHasItsOwnBoundAndNoOtherBoundHasAScene) {
  // Getting back the same scene also proves that no two scenes share a bound.
  for (int scene = 1; scene <= SceneCount; ++scene) EXPECT_EQ(SceneOfBound(BoundOfScene(scene)), scene) << scene;
  EXPECT_EQ(BoundOfScene(SceneCount), EndCardBound);
  for (int32_t bound : {-1, 0, LastPlainBound + 1, EndCardBound + 1}) EXPECT_EQ(SceneOfBound(bound), 0) << bound;
}

TEST(ClockTextTest, MinutesSecondsAndHundredths) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {
      {0.0, "0:00.00"},    {5.76, "0:05.76"},   {59.994, "0:59.99"},
      {59.996, "1:00.00"},  // rounding carries into the minutes
      {125.3, "2:05.30"},  {600.0, "10:00.00"}, {-0.25, "0:00.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(ClockText(c.seconds), c.text) << c.seconds;
}

TEST(SceneStartsTest, SceneOneStartsWithTheSongAndEachSceneCommandStartsTheNext) {
  const std::vector<kit::SyncCue> cues = {
      {0, 0, 0.0, SetFade, 0}, {0, 48, 5.76, NextScene, 0}, {1, 0, 7.0, Flash, 1}, {2, 16, 20.5, NextScene, 0}};
  EXPECT_EQ(SceneStarts(cues), (std::vector<double>{0.0, 0.0, 5.76, 20.5}));
  EXPECT_EQ(SceneStarts({}), (std::vector<double>{0.0, 0.0}));
}

// Scene n at 10 (n - 1) seconds, and the show's end 10 s after the last.
std::vector<double> EvenStarts(int scenesStarted) {
  std::vector<double> starts{0.0};
  for (int scene = 1; scene <= scenesStarted; ++scene) starts.push_back(10.0 * (scene - 1));
  return starts;
}

TEST(SceneListTextTest, EverySceneWithItsStartLengthAndNameThenTheEnd) {
  // One start beyond the last scene is the show's end: entry 19 is 180 s, printed as 3:00.00, and
  // it also gives the end card its length.
  const std::vector<std::string> lines = LinesOf(SceneListText(EvenStarts(SceneCount + 1)));
  ASSERT_EQ(lines.size(), size_t{SceneCount} + 2);
  EXPECT_EQ(lines.front(), "scene    start   length  name");
  EXPECT_EQ(lines[1], "    1  0:00.00  0:10.00  knot in flight");
  EXPECT_EQ(lines[13], "   13  2:00.00  0:10.00  pearl in three rings");
  EXPECT_EQ(lines[SceneCount], "   18  2:50.00  0:10.00  end card");
  EXPECT_EQ(lines.back(), "  end  3:00.00");
}

// A song with fewer scene commands than the show has scenes: the scenes it
// never starts, and the end it never reaches, have no times.
TEST(SceneListTextTest, TimesTheSongDoesNotHoldAreDashes) {
  const std::vector<std::string> lines = LinesOf(SceneListText(EvenStarts(3)));
  ASSERT_EQ(lines.size(), size_t{SceneCount} + 2);
  EXPECT_EQ(lines[2], "    2  0:10.00  0:10.00  title over water");
  // Scene 3 has a start but no following start to measure to, so only its length is a dash.
  EXPECT_EQ(lines[3], "    3  0:20.00        -  emblem over water");
  EXPECT_EQ(lines[4], "    4        -        -  first tide card");
  EXPECT_EQ(lines.back(), "  end        -");
}

}  // namespace
