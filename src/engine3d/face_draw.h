// The draw operations of the two face kinds (declared with the faces in
// geometry.h) and the environment-map coordinates they use. The fills
// themselves are raster's, which knows nothing of faces.
#pragma once

#include <cstdint>

#include "engine3d/geometry.h"
#include "raster/triangle.h"

struct EnvironmentPoint {
  int32_t eu = 0, ev = 0;  // 16.16
};

// The environment map slides by one texel for every eight pixels the vertex
// lies away from the screen centre (160, 100).
EnvironmentPoint EnvironmentCoordinates(const Vertex& vertex, const Normal& normal);

// The screen corners of a face as its vertices hold them now.
struct ScreenCorners {
  ScreenPoints x;
  ScreenPoints y;
};

inline ScreenCorners ScreenCornersOf(const Face& face) {
  ScreenCorners corners;
  for (int i = 0; i < 3; ++i) {
    corners.x[i] = face.vertex[i]->screenX;
    corners.y[i] = face.vertex[i]->screenY;
  }
  return corners;
}

// The fills' back-face test, which both face kinds apply.
inline bool FacesTheViewer(const Face& face) {
  const ScreenCorners corners = ScreenCornersOf(face);
  return FacesTheViewer(corners.x, corners.y);
}
