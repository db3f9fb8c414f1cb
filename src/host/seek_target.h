// Where a run of the show starts to be seen: the first output frame that
// ends at or after a time of the show, or the first frame of a scene. The
// show always runs from its start; the frames before the target are drawn
// in virtual time and never shown.
#pragma once

#include <cstdint>
#include <optional>

#include "show/scene_status.h"

namespace host {

struct SeekTarget {
  double time = 0.0;         // seconds of the show
  std::optional<int> scene;  // 1 to SceneCount; when set, `time` is not used

  static SeekTarget AtTime(double seconds) { return {seconds, std::nullopt}; }
  static SeekTarget AtScene(int scene) { return {0.0, scene}; }
  // What --scene or else --start asks for; nothing when neither is given.
  static std::optional<SeekTarget> AskedFor(std::optional<int> scene, std::optional<double> start) {
    if (scene) return AtScene(*scene);
    if (start) return AtTime(*start);
    return std::nullopt;
  }

  // The very start: the first scene begins with the show's first frame.
  bool FromTheStart() const { return scene ? *scene <= 1 : time <= 0.0; }

  // Whether an output frame that ended at `frameEnd` under `bound` is at or
  // past the target. A scene the music skips starts with the next one shown.
  bool Reached(double frameEnd, int32_t bound) const {
    if (scene) return bound >= BoundOfScene(*scene);
    return frameEnd >= time;
  }
};

}  // namespace host
