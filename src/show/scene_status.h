// What the scene sequence is doing now, for hosts that log it (a recorder
// writes it beside every frame). Written by the main flow only.
#pragma once

#include <atomic>
#include <cstdint>

struct SceneStatus {
  std::atomic<int32_t> bound{0};     // bound of the running scene; 0 in start-up and shutdown
  std::atomic<bool> hasTime{false};  // whether that scene has drawn a frame with a time
  std::atomic<int32_t> lastTime{0};  // the t of the last frame that scene drew
};

extern SceneStatus CurrentScene;

// The scenes as a viewer counts them, 1 to SceneCount in the order they
// appear. Scene n runs under bound n up to 15; the show steps over bound 16,
// so scenes 16 to 18 run under bounds 17 to 19.
constexpr int SceneCount = 18;
constexpr int32_t LastPlainBound = 15;
constexpr int32_t BoundOfScene(int scene) { return scene <= LastPlainBound ? scene : scene + 1; }
// The scene a bound belongs to; 0 for bound 0 (start-up and shutdown) and
// for any bound no scene runs under.
constexpr int SceneOfBound(int32_t bound) {
  if (bound < 1 || bound == LastPlainBound + 1 || bound > BoundOfScene(SceneCount)) return 0;
  return bound <= LastPlainBound ? bound : bound - 1;
}
