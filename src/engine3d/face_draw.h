// The draw operations of the two face kinds (declared with the faces in
// geometry.h) and the environment-map coordinates they use. The fills
// themselves are raster's, which knows nothing of faces.
#pragma once

#include <cstdint>

#include "engine3d/geometry.h"

struct EnvironmentPoint {
  int32_t eu = 0, ev = 0;  // 16.16
};

// The environment map slides by one texel for every eight pixels the vertex
// lies away from the screen centre (160, 100).
EnvironmentPoint EnvironmentCoordinates(const Vertex& vertex, const Normal& normal);
