/*
 * Plays the show on the virtual machine and checks from the frame log which bounds drew, in which
 * mode and at what time. Each test fills a RunScript, calls Run, then picks the logged frames by
 * bound. A bound draws until SceneIndex reaches its number, so n commands lead to bound n + 1, up
 * to bound 15; there the entry point adds one itself, which passes over bound 16. SceneIndex,
 * VgaOnly and the platform keep what a run left, and the tests read them after Run returns.
 */
#include "show/scene_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/machine.h"
#include "show/sync_timer.h"
#include "support/case_names.h"
#include "support/show_fixture.h"
#include "support/virtual_run.h"

namespace {

using fixture::FrameLog;
using fixture::RunResult;
using fixture::RunScript;
using fixture::SceneCommandsAt;

// Scene commands every `gap` ticks from tick `first`, `count` of them.
std::vector<int32_t> Ticks(int32_t first, int32_t gap, int32_t count) {
  std::vector<int32_t> ticks;
  for (int32_t i = 0; i < count; ++i) ticks.push_back(first + gap * i);
  return ticks;
}

class SceneSequenceTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fixture::MakeRunFolder("run");
    fixture::WriteShowData(folder_, fixture::DefaultBlocks(), fixture::SilentModule());
  }
  RunResult Run(const RunScript& script) { return fixture::RunShowVirtually(folder_, script); }

  // Keeps the order of the log, so front is the bound's first frame and back its last. The result
  // is empty if the bound drew nothing, and then neither may be called.
  static std::vector<FrameLog> FramesOf(const RunResult& run, int32_t bound) {
    std::vector<FrameLog> frames;
    std::copy_if(run.frames.begin(), run.frames.end(), std::back_inserter(frames),
                 [bound](const FrameLog& f) { return f.bound == bound; });
    return frames;
  }
  static std::set<int32_t> BoundsSeen(const RunResult& run) {
    std::set<int32_t> bounds;
    for (const FrameLog& f : run.frames) bounds.insert(f.bound);
    return bounds;
  }
  // After any run: back in text mode with the power-on handlers on both vectors.
  static void ExpectOrderlyShutdown() {
    static uint8_t pixels[platform::ScanOutBufferBytes];
    platform::ScanOutFrame screen;
    platform::ScanOut(pixels, screen);
    EXPECT_EQ(platform::ScanOutModeName(screen.mode), "text");
    // Both vectors are read before ResetMachine puts the power-on handlers back; values read only
    // after it would match whatever the run had left behind.
    const auto timer = platform::GetVector(platform::TimerVector);
    const auto keyboard = platform::GetVector(platform::KeyboardVector);
    platform::ResetMachine();
    EXPECT_EQ(timer, platform::GetVector(platform::TimerVector));
    EXPECT_EQ(keyboard, platform::GetVector(platform::KeyboardVector));
  }

  std::filesystem::path folder_;
};

TEST_F(SceneSequenceTest, EighteenSceneCommandsPlayEveryScene) {
  RunScript script;
  script.commands = SceneCommandsAt(Ticks(30, 30, 18));
  const RunResult run = Run(script);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(BoundsSeen(run), (std::set<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18, 19}));
  EXPECT_EQ(SceneIndex.load(), 19);
  const std::pair<int32_t, const char*> modes[] = {
      {1, "13h"}, {11, "planar4"}, {13, "13h"}, {14, "vesa101"}, {19, "13h"}};
  for (const auto& [bound, mode] : modes) {
    EXPECT_EQ(FramesOf(run, bound).back().mode, mode) << "bound " << bound;
  }
  ExpectOrderlyShutdown();
}

TEST_F(SceneSequenceTest, EscDuringTheFirstSceneSkipsTheRestAndStillShutsDown) {
  RunScript script;
  script.keys = {{0.5, 0x01}};
  const RunResult run = Run(script);
  EXPECT_EQ(run.status, 0);
  // Esc pushes SceneIndex past every bound, so the scenes that remain end before drawing a frame.
  EXPECT_EQ(BoundsSeen(run), (std::set<int32_t>{1}));
  // Esc set TickCount + 10,000; the entry point's increment after bound 15 still came.
  const FrameLog lastFlight = FramesOf(run, 1).back();
  // The last frame's tick was logged before Esc came, so up to two ticks may lie between them: for
  // a last frame at tick 49 the index may be 10050 to 10052.
  EXPECT_GE(SceneIndex.load(), lastFlight.tick + 10001);
  EXPECT_LE(SceneIndex.load(), lastFlight.tick + 10001 + 2);
  ExpectOrderlyShutdown();
}

// The music's own commands, one row per player tick (20 ms): ten scene
// commands 200 ms apart reach bound 11, then two on neighbouring rows land
// within one turn of its waiting loop (frames of 100 ms).
TEST_F(SceneSequenceTest, TwoQuickCommandsDuringThePlanarPictureSkipTheLandscape) {
  std::vector<fixture::SyncRow> rows;
  for (int i = 1; i <= 10; ++i) rows.push_back({10 * i, NextScene, 0});
  // At 20 ms a row these two fall at 3.14 s and 3.16 s. SceneIndex goes from 10 to 12 between two
  // checks of the loop, so bound 12 is over before it can draw and bound 13 comes next.
  rows.push_back({157, NextScene, 0});
  rows.push_back({158, NextScene, 0});
  fixture::WriteShowData(folder_, fixture::DefaultBlocks(), fixture::SyncModule(1, rows));
  RunScript script;
  script.framesPerSecond = 10;
  script.escAfterSeconds = 4;
  const RunResult run = Run(script);
  ASSERT_FALSE(FramesOf(run, 11).empty());
  EXPECT_EQ(FramesOf(run, 11).front().mode, "planar4");
  EXPECT_EQ(FramesOf(run, 11).front().width, 360);
  EXPECT_EQ(FramesOf(run, 11).front().height, 240);
  EXPECT_TRUE(FramesOf(run, 12).empty());
  ASSERT_FALSE(FramesOf(run, 13).empty());
  EXPECT_EQ(FramesOf(run, 13).front().mode, "13h");
  ExpectOrderlyShutdown();
}

TEST_F(SceneSequenceTest, BoundsThreeToSevenContinueTheTimeOfBoundTwo) {
  RunScript script;
  // Commands at ticks 10, 30, 50 and so on to 130: the first starts bound 2, the sixth, at 110,
  // starts bound 7, and the seventh ends it.
  script.commands = SceneCommandsAt(Ticks(10, 20, 7));
  script.escAfterSeconds = 3;
  const RunResult run = Run(script);
  // Declared outside the loop so that the check spans the change of bound: a time restarted at 0
  // would fall below the last time of the bound before.
  int32_t previous = -1;
  for (int32_t bound = 2; bound <= 7; ++bound) {
    const auto frames = FramesOf(run, bound);
    ASSERT_FALSE(frames.empty()) << bound;
    // Bound b starts about 20 (b - 2) ticks after bound 2.
    EXPECT_GE(frames.front().time, 20 * (bound - 2) - 2) << bound;
    for (const FrameLog& f : frames) {
      EXPECT_TRUE(f.hasTime);
      EXPECT_GE(f.time, previous) << bound;
      previous = f.time;
    }
  }
}

TEST_F(SceneSequenceTest, TheLandscapeStartsAtMinusThreeHundred) {
  RunScript script;
  script.commands = SceneCommandsAt(Ticks(10, 10, 11));
  script.escAfterSeconds = 2;
  const RunResult run = Run(script);
  const auto frames = FramesOf(run, 12);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front().time, -300);
}

TEST_F(SceneSequenceTest, TheGlassBandWaitsForTheNextTick) {
  RunScript script;
  script.commands = SceneCommandsAt(Ticks(10, 10, 15));
  script.escAfterSeconds = 3;
  const RunResult run = Run(script);
  const auto frames = FramesOf(run, 17);
  ASSERT_FALSE(frames.empty());
  EXPECT_GE(frames.front().time, 1);
  EXPECT_TRUE(FramesOf(run, 16).empty());
}

struct VgaCase {
  const char* name;
  std::vector<std::string> arguments;
  bool vesaAvailable;
  const char* mode;
};

// SceneSequenceTest already brings testing::Test, so only the parameter interface is added;
// TestWithParam would bring a second Test base.
class VgaOptionTest : public SceneSequenceTest, public testing::WithParamInterface<VgaCase> {};

TEST_P(VgaOptionTest, ChoosesThePictureOfBoundFourteen) {
  RunScript script;
  script.arguments = GetParam().arguments;
  script.vesaAvailable = GetParam().vesaAvailable;
  script.commands = SceneCommandsAt(Ticks(5, 5, 13));
  script.escAfterSeconds = 2;
  const RunResult run = Run(script);
  const auto frames = FramesOf(run, 14);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back().mode, GetParam().mode);
  // Compared as a string, since == on two character pointers would compare addresses. VgaOnly must
  // be set both when the option asks for planar5 and when VESA is refused.
  if (std::string(GetParam().mode) == "planar5") {
    EXPECT_TRUE(VgaOnly);
  }
}

// Of these arguments only a lone, lower-case -vga with one dash selects planar5; each near miss
// keeps vesa101. With VESA refused, planar5 is the fallback without any argument.
INSTANTIATE_TEST_SUITE_P(CommandLine, VgaOptionTest,
                         testing::Values(VgaCase{"NoArgument", {}, true, "vesa101"},
                                         VgaCase{"Vga", {"-vga"}, true, "planar5"},
                                         VgaCase{"Capitals", {"-VGA"}, true, "vesa101"},
                                         VgaCase{"SecondArgument", {"-vga", "x"}, true, "vesa101"},
                                         VgaCase{"TwoDashes", {"--vga"}, true, "vesa101"},
                                         VgaCase{"VesaRefused", {}, false, "planar5"}),
                         CaseName());

}  // namespace
