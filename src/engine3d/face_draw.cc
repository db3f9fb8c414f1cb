#include "engine3d/face_draw.h"

#include <array>
#include <optional>

#include "common/wrap32.h"
#include "display/texture_slots.h"
#include "raster/triangle.h"

namespace {

constexpr int32_t EnvironmentOffsetX = 0x140000;  // 160 / 8 in 16.16
constexpr int32_t EnvironmentOffsetY = 0xC8000;   // 100 / 8 in 16.16

AttributePair SurfaceOf(const Face& face) {
  AttributePair surface;
  for (int i = 0; i < 3; ++i) {
    surface.p[i] = face.vertex[i]->u;
    surface.q[i] = face.vertex[i]->v;
  }
  return surface;
}

AttributePair EnvironmentOf(const Face& face) {
  AttributePair environment;
  for (int i = 0; i < 3; ++i) {
    const EnvironmentPoint point = EnvironmentCoordinates(*face.vertex[i], *face.normal[i]);
    environment.p[i] = point.eu;
    environment.q[i] = point.ev;
  }
  return environment;
}

// The surface texel (slot 1) picks the colour, the environment texel (slot 0)
// its light level. For a face that faces the viewer, at these corners.
void DrawEnvTextured(const Face& face, const ScreenCorners& corners) {
  const std::optional<TriangleSetup> setup = SetupFacingTriangle(corners.x, corners.y, ClipWindow);
  if (!setup) return;
  const uint8_t* environment = TextureSlot[0];
  const uint8_t* surface = TextureSlot[1];
  const uint8_t* shades = ShadeTable;
  // Made in place: a copy of the coordinates would read back in wider pieces
  // than were written, which the processor cannot forward from its stores.
  const std::array<AttributePair, 2> pairs = {SurfaceOf(face), EnvironmentOf(face)};
  FillTriangle<2>(*setup, corners.x, corners.y, InterpolationRule::Reciprocal, pairs,
                  [surface, environment, shades](uint16_t surfaceOffset, uint16_t environmentOffset) {
                    return shades[static_cast<uint32_t>(surface[surfaceOffset] << 8) | environment[environmentOffset]];
                  });
}

}  // namespace

EnvironmentPoint EnvironmentCoordinates(const Vertex& vertex, const Normal& normal) {
  return {Add32(Sub32(vertex.screenX >> 3, EnvironmentOffsetX), normal.envU),
          Add32(Sub32(Mul32(vertex.screenY, 8192), EnvironmentOffsetY), normal.envV)};
}

// A back face is turned away before any of the fill's work.
void EnvTexturedFace::Draw() const {
  const ScreenCorners corners = ScreenCornersOf(*this);
  if (FacesTheViewer(corners.x, corners.y)) DrawEnvTextured(*this, corners);
}

// Slot 2 may hold no texture; then the face draws nothing.
void TexturedFace::Draw() const {
  const uint8_t* texture = TextureSlot[2];
  if (texture == nullptr) return;
  const ScreenCorners corners = ScreenCornersOf(*this);
  FillTriangle<1>(corners.x, corners.y, InterpolationRule::Exact, {SurfaceOf(*this)},
                  [texture](uint16_t offset) { return texture[offset]; });
}
