// The window's seek and pause keys on the seeking clock, in a show made of
// time alone: real time moves only when a case says so, and the show's
// frames are time points the test gives while the clock fast-forwards. No
// window, no sound, no sleeping.
#include "host/window/seek_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/seek_target.h"
#include "host/window/seeking_clock.h"
#include "platform/machine.h"
#include "show/scene_status.h"
#include "support/case_names.h"

namespace host {
namespace {

// One scene every 9 s; the scene command after the last scene's start ends
// the show at 2:42.
constexpr double SceneSeconds = 9.0;
constexpr double ShowEnd = SceneCount * SceneSeconds;

double SceneStart(int scene) { return (scene - 1) * SceneSeconds; }

// As the song's cue sheet gives them: entry n is where scene n starts, the
// last entry is the end of the show.
std::vector<double> SceneStarts() {
  std::vector<double> starts{0.0};
  for (int scene = 1; scene <= SceneCount + 1; ++scene) starts.push_back(SceneStart(scene));
  return starts;
}

int32_t BoundAt(double showSeconds) {
  const int scene = static_cast<int>(std::floor(showSeconds / SceneSeconds)) + 1;
  return BoundOfScene(std::min(scene, SceneCount));
}

// The window's show as its keys see it: a run from the show's start for
// the first start and for every seek back, as the host makes them, with the
// kit's setup screen before the first run's first time point.
class KeyedShow {
 public:
  KeyedShow() : clock_([] {}, [](double) {}, [this] { return now_; }), keys_(clock_, [this] { runEnding_ = true; }) {
    clock_.SetSceneStarts(SceneStarts);
  }
  ~KeyedShow() { clock_.EndRun(); }
  KeyedShow(const KeyedShow&) = delete;
  KeyedShow& operator=(const KeyedShow&) = delete;

  void Start(const std::optional<SeekTarget>& target, double setupScreenSeconds) { Run(target, setupScreenSeconds); }

  void Wait(double seconds) {
    now_ += std::chrono::duration_cast<SeekingClock::Steady::duration>(std::chrono::duration<double>(seconds));
    if (clock_.ShowSeconds() >= ShowEnd) over_ = true;
  }

  // Space, as the host takes it.
  void TogglePause() {
    if (clock_.Paused()) {
      clock_.Resume();
    } else {
      clock_.Pause();
    }
  }

  void Press(SeekKey key) {
    ShowTheSceneOfNow();
    keys_.Press(key);
    if (runEnding_) {
      NextRun();
      return;
    }
    FastForward();
  }

  bool Over() const { return over_; }
  double ShowSeconds() const { return clock_.ShowSeconds(); }

 private:
  void Run(const std::optional<SeekTarget>& target, double setupScreenSeconds) {
    CurrentScene.bound = 0;
    clock_.BeginRun(target);
    Wait(setupScreenSeconds);
    Frame();  // the show's first time point
    FastForward();
  }

  // The run that was let go ends; the next starts with the seek's target.
  void NextRun() {
    runEnding_ = false;
    clock_.EndRun();
    Run(keys_.TakeSeek(), 0.0);
  }

  void FastForward() {
    while (clock_.FastForwarding() && !over_) {
      if (clock_.ShowSeconds() >= ShowEnd) {
        over_ = true;
      } else {
        Frame();
      }
    }
  }

  void Frame() {
    ShowTheSceneOfNow();
    clock_.FrameCompleted();
  }

  void ShowTheSceneOfNow() { CurrentScene.bound = BoundAt(clock_.ShowSeconds()); }

  SeekingClock::Steady::time_point now_{};
  SeekingClock clock_;
  SeekKeys keys_;
  bool runEnding_ = false;
  bool over_ = false;
};

constexpr double Over = -1.0;  // the show has ended

struct Step {
  enum Kind { Waits, Space, Seek } kind;
  SeekKey key;
  double seconds;  // of real time, for Waits
  double then;     // the show's time after the step, or Over
};

Step Wait(double seconds, double then) { return {Step::Waits, SeekKey::Home, seconds, then}; }
Step Space(double then) { return {Step::Space, SeekKey::Home, 0.0, then}; }
Step Press(SeekKey key, double then) { return {Step::Seek, key, 0.0, then}; }

std::string Describe(const Step& step) {
  switch (step.kind) {
    case Step::Waits: {
      char text[32];
      std::snprintf(text, sizeof text, "wait %g s", step.seconds);
      return text;
    }
    case Step::Space: return "Space";
    case Step::Seek: break;
  }
  switch (step.key) {
    case SeekKey::Right: return "Right";
    case SeekKey::Left: return "Left";
    case SeekKey::Home: return "Home";
    case SeekKey::PageDown: return "Page Down";
    case SeekKey::PageUp: return "Page Up";
  }
  return "?";
}

struct KeyCase {
  std::string name;
  std::optional<SeekTarget> start;  // --start or --scene
  double setupScreenSeconds;
  std::vector<Step> steps;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

// A seek lands at the end of the first frame at or past its moment, at
// most two frames of 1/70 s late; the lateness adds up over a case's seeks.
constexpr double Lateness = 0.2;

class SeekKeysTest : public testing::TestWithParam<KeyCase> {
 protected:
  void SetUp() override { platform::ResetMachine(); }
  void TearDown() override { CurrentScene.bound = 0; }
};

TEST_P(SeekKeysTest, LeaveTheShowsTimeWhereTheKeysSay) {
  const KeyCase& c = GetParam();
  KeyedShow show;
  show.Start(c.start, c.setupScreenSeconds);
  const double expected = c.start ? (c.start->scene ? SceneStart(*c.start->scene) : c.start->time) : 0.0;
  EXPECT_GE(show.ShowSeconds(), expected - 1e-9) << "at the start";
  EXPECT_LT(show.ShowSeconds(), expected + Lateness) << "at the start";
  std::string done = "start";
  for (const Step& step : c.steps) {
    done += ", " + Describe(step);
    switch (step.kind) {
      case Step::Waits: show.Wait(step.seconds); break;
      case Step::Space: show.TogglePause(); break;
      case Step::Seek: show.Press(step.key); break;
    }
    if (step.then == Over) {
      EXPECT_TRUE(show.Over()) << done << ": the show goes on at " << show.ShowSeconds();
      continue;
    }
    ASSERT_FALSE(show.Over()) << done;
    EXPECT_GE(show.ShowSeconds(), step.then - 1e-9) << done;
    EXPECT_LT(show.ShowSeconds(), step.then + Lateness) << done;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, SeekKeysTest,
    testing::Values(
        // The setup screen is the kit's: the show's time starts with the show.
        KeyCase{"LeftAfterTheSetupScreen", std::nullopt, 20, {Wait(15, 15), Press(SeekKey::Left, 5)}},
        KeyCase{"RightAfterTheSetupScreen",
                std::nullopt,
                20,
                {Wait(15, 15), Press(SeekKey::Right, 25), Press(SeekKey::Left, 15)}},
        KeyCase{"SeeksAtTheVeryStart",
                std::nullopt,
                20,
                {Press(SeekKey::Left, 0), Press(SeekKey::PageUp, 0), Press(SeekKey::Right, 10), Press(SeekKey::Home, 0),
                 Wait(2, 2)}},
        KeyCase{"LeftNearTheStart", std::nullopt, 20, {Wait(3, 3), Press(SeekKey::Left, 0), Wait(2, 2)}},
        KeyCase{"FromAStartAskedForAfterTheSetupScreen",
                SeekTarget::AtTime(30),
                20,
                {Wait(5, 35), Press(SeekKey::Left, 25), Space(25), Wait(4, 25), Press(SeekKey::PageDown, 27)}},
        KeyCase{"FromASceneAskedForAfterTheSetupScreen",
                SeekTarget::AtScene(5),
                20,
                {Space(36), Wait(3, 36), Press(SeekKey::Right, 46), Press(SeekKey::PageUp, 36)}},
        // A pause holds the show's time; a seek goes from there and ends it.
        KeyCase{"PauseAndGoOn",
                std::nullopt,
                0,
                {Wait(10, 10), Space(10), Wait(5, 10), Space(10), Wait(5, 15), Press(SeekKey::Left, 5)}},
        KeyCase{
            "RightWhilePaused",
            std::nullopt,
            0,
            {Wait(62, 62), Space(62), Wait(6, 62), Press(SeekKey::Right, 72), Wait(2, 74), Press(SeekKey::Left, 64)}},
        KeyCase{"PageDownWhilePaused",
                std::nullopt,
                0,
                {Wait(62, 62), Space(62), Wait(6, 62), Press(SeekKey::PageDown, 63), Press(SeekKey::Left, 53)}},
        KeyCase{"LeftWhilePaused",
                std::nullopt,
                0,
                {Wait(62, 62), Space(62), Wait(6, 62), Press(SeekKey::Left, 52), Wait(3, 55)}},
        KeyCase{"PageUpWhilePaused",
                std::nullopt,
                0,
                {Wait(62, 62), Space(62), Wait(6, 62), Press(SeekKey::PageUp, 45), Wait(1, 46)}},
        KeyCase{"HomeWhilePaused",
                std::nullopt,
                0,
                {Wait(62, 62), Space(62), Wait(6, 62), Press(SeekKey::Home, 0), Wait(2, 2)}},
        KeyCase{"PauseAfterASeekAhead",
                std::nullopt,
                0,
                {Wait(10, 10), Press(SeekKey::Right, 20), Space(20), Wait(4, 20), Space(20), Wait(3, 23),
                 Press(SeekKey::Left, 13)}},
        KeyCase{"PauseAfterASeekBack",
                std::nullopt,
                0,
                {Wait(30, 30), Press(SeekKey::Left, 20), Space(20), Wait(5, 20), Space(20), Wait(1, 21),
                 Press(SeekKey::Right, 31)}},
        KeyCase{"SeeksOneAfterTheOtherWhilePaused",
                std::nullopt,
                0,
                {Wait(40, 40), Space(40), Wait(3, 40), Press(SeekKey::Right, 50), Space(50), Wait(3, 50),
                 Press(SeekKey::PageDown, 54), Space(54), Wait(3, 54), Press(SeekKey::Left, 44), Space(44),
                 Press(SeekKey::Home, 0)}},
        // The last scene has no next one; past the end there is no show.
        KeyCase{"NearTheEnd",
                SeekTarget::AtTime(155),
                20,
                {Press(SeekKey::Left, 145), Wait(10, 155), Press(SeekKey::PageDown, 155), Press(SeekKey::Right, Over)}},
        KeyCase{"PausedNearTheEnd",
                SeekTarget::AtTime(158),
                0,
                {Space(158), Wait(30, 158), Space(158), Wait(3, 161), Wait(2, Over)}}),
    CaseName());

}  // namespace
}  // namespace host
