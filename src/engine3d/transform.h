// Object space to view space, the perspective projection onto the 320x200
// screen, and the rotation of normals into environment-map coordinates.
#pragma once

#include <cstdint>
#include <span>

#include "engine3d/geometry.h"

constexpr int DepthShift = 9;
// A vertex is in range only when NearDepthLimit < depth < FarDepthLimit.
constexpr int32_t NearDepthLimit = 32;
constexpr int32_t FarDepthLimit = 0x20000;
constexpr int32_t ScreenCentreX = 160;
constexpr int32_t ScreenCentreY = 100;
constexpr int32_t EnvironmentScale = 32;
constexpr int32_t EnvironmentCentre = 0x7F8000;  // 127.5 in 16.16

// Fills viewX, viewY, depth and, when the vertex is in range, screenX and
// screenY. An out-of-range vertex keeps its earlier screen coordinates.
void TransformVertex(Vertex& vertex, const FramePosition& position, const FrameMatrix& matrix);

// Fills envU, envV and envW (rotation only, no translation).
void TransformNormal(Normal& normal, const FrameMatrix& matrix);

// All vertices first, then all normals, each in array order.
void TransformObjectGeometry(std::span<Vertex> vertices, std::span<Normal> normals, const FramePosition& position,
                             const FrameMatrix& matrix);

// The animation frame shown at `time` (never negative): time mod frameCount.
int32_t FrameAt(int32_t time, int32_t frameCount);
