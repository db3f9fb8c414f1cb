// The pose of an object flying along a path of constant acceleration while
// it spins once every 512 time units.
#pragma once

#include <cstdint>

#include "engine3d/geometry.h"

struct FlightPath {
  int32_t x0 = 0, y0 = 0, z0 = 0;  // start position, view space
  int32_t vx = 0, vy = 0, vz = 0;  // per time unit
  int32_t ax = 0, ay = 0, az = 0;  // per time unit squared
};

struct FlightPose {
  FramePosition position;
  FrameMatrix matrix;
};

// Reads the sine tables, which must have been built.
FlightPose ComputeFlightPose(int32_t t, const FlightPath& path);
