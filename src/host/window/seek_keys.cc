/*
 * Works out a target from the show's present time and scene, then compares it with that same
 * present: a target ahead goes to the clock, any other is kept for the next run.
 */
#include "host/window/seek_keys.h"

#include <algorithm>

#include "show/scene_status.h"

namespace host {
namespace {

constexpr double StepSeconds = 10.0;

std::optional<SeekTarget> SeekFor(SeekKey key, double showSeconds, int32_t bound) {
  // A scene below 1 counts as scene 1, so Page Down then leads to scene 2.
  const int scene = std::max(SceneOfBound(bound), 1);
  switch (key) {
    case SeekKey::Right: return SeekTarget::AtTime(showSeconds + StepSeconds);
    case SeekKey::Left: return SeekTarget::AtTime(std::max(showSeconds - StepSeconds, 0.0));
    case SeekKey::Home: return SeekTarget::AtTime(0.0);
    case SeekKey::PageDown:
      if (scene == SceneCount) return std::nullopt;
      return SeekTarget::AtScene(scene + 1);
    case SeekKey::PageUp: return SeekTarget::AtScene(std::max(scene - 1, 1));
  }
  return std::nullopt;
}

}  // namespace

bool SeekKeys::Press(SeekKey key) {
  const std::optional<SeekTarget> target = SeekFor(key, clock_.ShowSeconds(), CurrentScene.bound.load());
  if (!target) return false;
  if (IsAhead(*target)) {
    clock_.FastForward(*target);
    return true;
  }
  // Stored before the run is ended, so SeekAsked already holds while the show winds down.
  seek_ = target;
  clock_.LetGo();
  endRun_();
  return true;
}

bool SeekKeys::IsAhead(const SeekTarget& target) const {
  // An equal bound is not ahead: Page Up in scene 1 starts a new run.
  if (target.scene) return BoundOfScene(*target.scene) > CurrentScene.bound.load();
  return target.time > clock_.ShowSeconds();
}

}  // namespace host
