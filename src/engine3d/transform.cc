/*
 * Rewrites an object's vertices and normals for one frame, in place. The object-space fields are
 * only read, so each call starts from the loaded shape and rounding does not build up over frames.
 * Vertices are rotated, moved and divided by depth; normals are directions, so they are rotated
 * and scaled but not moved by the position.
 */
#include "engine3d/transform.h"

#include "common/wrap32.h"

namespace {

// a*f0 + b*f1 + c*f2, wrapping.
int32_t Dot3(int32_t a, int32_t b, int32_t c, int32_t f0, int32_t f1, int32_t f2) {
  return Add32(Add32(Mul32(a, f0), Mul32(b, f1)), Mul32(c, f2));
}

}  // namespace

void TransformVertex(Vertex& vertex, const FramePosition& position, const FrameMatrix& matrix) {
  const FrameMatrix& m = matrix;
  vertex.viewX = Add32(Dot3(vertex.x, vertex.y, vertex.z, m.m0, m.m3, m.m6), position.tx);
  vertex.viewY = Neg32(Add32(Dot3(vertex.x, vertex.y, vertex.z, m.m1, m.m4, m.m7), position.ty));
  const int32_t viewZ = Add32(Dot3(vertex.x, vertex.y, vertex.z, m.m2, m.m5, m.m8), position.tz);
  const int32_t depth = viewZ >> DepthShift;
  // A clipped vertex keeps the screen position of an earlier call. Too near and too far share one
  // depth value, so BucketObjectFaces needs only its near test to hide the faces.
  if (depth <= NearDepthLimit || depth >= FarDepthLimit) {
    vertex.depth = DepthClipped;
    return;
  }
  vertex.depth = depth;
  // View z 51200 gives depth 100, so view x 1050 lands 1050 / 100 = 10 whole pixels right of the
  // centre; the division truncates toward zero.
  vertex.screenX = Shl32(vertex.viewX / depth + ScreenCentreX, 16);
  vertex.screenY = vertex.viewY / depth + ScreenCentreY;
}

void TransformNormal(Normal& normal, const FrameMatrix& matrix) {
  const FrameMatrix& m = matrix;
  const int32_t rotatedX = Dot3(normal.nx, normal.ny, normal.nz, m.m0, m.m3, m.m6);
  const int32_t rotatedY = Dot3(normal.nx, normal.ny, normal.nz, m.m1, m.m4, m.m7);
  const int32_t rotatedZ = Dot3(normal.nx, normal.ny, normal.nz, m.m2, m.m5, m.m8);
  normal.envU = Add32(Mul32(rotatedX, EnvironmentScale), EnvironmentCentre);
  normal.envV = Add32(Mul32(Neg32(rotatedY), EnvironmentScale), EnvironmentCentre);
  normal.envW = Add32(Mul32(rotatedZ, EnvironmentScale), EnvironmentCentre);
}

void TransformObjectGeometry(std::span<Vertex> vertices, std::span<Normal> normals, const FramePosition& position,
                             const FrameMatrix& matrix) {
  for (Vertex& vertex : vertices) TransformVertex(vertex, position, matrix);
  for (Normal& normal : normals) TransformNormal(normal, matrix);
}

// The time equal to frameCount shows frame 0 again; frameCount must not be 0.
int32_t FrameAt(int32_t time, int32_t frameCount) { return Mod32(time, frameCount); }
