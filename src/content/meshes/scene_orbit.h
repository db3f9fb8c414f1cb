// The second 3D scene: a pearl inside three turning rings, seen from a camera
// that circles the group while it drifts; every track loops.
#pragma once

#include "content/writers/scene_writer.h"

namespace content {

constexpr int OrbitLoopFrames = 512;         // the camera's circle; every track is a multiple
constexpr double OrbitCameraDistance = 410;  // object units from the group's centre

SceneRecord BuildOrbitScene();

}  // namespace content
