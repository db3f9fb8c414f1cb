#include "engine3d/face_draw.h"

#include <optional>

#include "common/wrap32.h"
#include "display/texture_slots.h"
#include "raster/triangle.h"

namespace {

constexpr int32_t EnvironmentOffsetX = 0x140000;  // 160 / 8 in 16.16
constexpr int32_t EnvironmentOffsetY = 0xC8000;   // 100 / 8 in 16.16

struct FaceCorners {
  ScreenPoints screenX;
  ScreenPoints screenY;
  AttributePair surface;
};

FaceCorners CornersOf(const Face& face) {
  FaceCorners corners;
  for (int i = 0; i < 3; ++i) {
    const Vertex& vertex = *face.vertex[i];
    corners.screenX[i] = vertex.screenX;
    corners.screenY[i] = vertex.screenY;
    corners.surface.p[i] = vertex.u;
    corners.surface.q[i] = vertex.v;
  }
  return corners;
}

}  // namespace

EnvironmentPoint EnvironmentCoordinates(const Vertex& vertex, const Normal& normal) {
  return {Add32(Sub32(vertex.screenX >> 3, EnvironmentOffsetX), normal.envU),
          Add32(Sub32(Mul32(vertex.screenY, 8192), EnvironmentOffsetY), normal.envV)};
}

// The surface texel (slot 1) picks the colour, the environment texel (slot 0)
// its light level.
void EnvTexturedFace::Draw() const {
  const uint8_t* environment = TextureSlot[0];
  const uint8_t* surface = TextureSlot[1];
  const uint8_t* shades = ShadeTable;
  const FaceCorners corners = CornersOf(*this);
  // Back faces and faces outside the window, over half of them, are turned
  // away before their environment coordinates are worked out.
  const std::optional<TriangleSetup> setup = SetupTriangle(corners.screenX, corners.screenY, ClipWindow);
  if (!setup) return;
  AttributePair environmentPair;
  for (int i = 0; i < 3; ++i) {
    const EnvironmentPoint point = EnvironmentCoordinates(*vertex[i], *normal[i]);
    environmentPair.p[i] = point.eu;
    environmentPair.q[i] = point.ev;
  }
  FillTriangle<2>(
      *setup, corners.screenX, corners.screenY, InterpolationRule::Reciprocal,
      {corners.surface, environmentPair},
      [surface, environment, shades](uint16_t surfaceOffset, uint16_t environmentOffset) {
        return shades[static_cast<uint32_t>(surface[surfaceOffset] << 8) | environment[environmentOffset]];
      });
}

// Slot 2 may hold no texture; then the face draws nothing.
void TexturedFace::Draw() const {
  const uint8_t* texture = TextureSlot[2];
  if (texture == nullptr) return;
  const FaceCorners corners = CornersOf(*this);
  FillTriangle<1>(corners.screenX, corners.screenY, InterpolationRule::Exact, {corners.surface},
                  [texture](uint16_t offset) { return texture[offset]; });
}
