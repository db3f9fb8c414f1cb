// What the scene sequence is doing now, for hosts that log it (a recorder
// writes it beside every frame). Written by the main flow only.
#pragma once

#include <atomic>
#include <cstdint>

struct SceneStatus {
  std::atomic<int32_t> bound{0};      // bound of the running scene; 0 in start-up and shutdown
  std::atomic<bool> hasTime{false};   // whether that scene has drawn a frame with a time
  std::atomic<int32_t> lastTime{0};   // the t of the last frame that scene drew
};

extern SceneStatus CurrentScene;
