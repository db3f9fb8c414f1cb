// The scenes by the names every program gives them: what a viewer sees, in
// a few lower-case words, by scene number (1 to SceneCount, see
// scene_status.h). docs/scenes.md says more about each.
#pragma once

#include <array>
#include <string_view>

#include "show/scene_status.h"

constexpr std::array<std::string_view, SceneCount> SceneNames = {
    "knot in flight",           // 1, the first 3D scene
    "title over water",         // 2
    "emblem over water",        // 3
    "first tide card",          // 4
    "second tide card",         // 5
    "third tide card",          // 6
    "last tide card",           // 7
    "lighthouse at night",      // 8
    "lit mosaic floor",         // 9
    "ribbon of coral scales",   // 10
    "seahorse valley",          // 11, planar mode 4
    "evening swell",            // 12
    "pearl in three rings",     // 13, the second 3D scene
    "pearls on the sea floor",  // 14, 640x480
    "glowing plankton",         // 15
    "kelp through glass",       // 16
    "plaque under two lamps",   // 17
    "end card",                 // 18
};

// The name of scene `scene`; empty for 0 (start-up and shutdown) and any
// number that is not a scene's.
constexpr std::string_view SceneName(int scene) {
  return scene >= 1 && scene <= SceneCount ? SceneNames[static_cast<size_t>(scene - 1)] : std::string_view{};
}
