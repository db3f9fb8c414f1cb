// The byte layout of a 3D scene block: the one description that the scene
// loader and the content writer both follow, so that they cannot drift apart.
// Every multi-byte field is a little-endian signed 32-bit integer.
#pragma once

#include <cstdint>

namespace scene_layout {

// Scene header: object count, then the scene's frame count.
constexpr int32_t SceneHeaderBytes = 8;
constexpr int32_t SceneObjectCountAt = 0;
constexpr int32_t SceneFrameCountAt = 4;

// One animation frame is a position record (tx, ty, tz) and a matrix record
// (m0 ... m8); a track stores all positions first, then all matrices.
constexpr int32_t PositionBytes = 12;
constexpr int32_t MatrixBytes = 36;
constexpr int32_t FrameBytes = PositionBytes + MatrixBytes;

// Object header.
constexpr int32_t ObjectHeaderBytes = 21;
constexpr int32_t TexCoordFlagAt = 0;
constexpr int32_t VertexCountAt = 1;
constexpr int32_t FaceCountAt = 5;
constexpr int32_t NormalCountAt = 9;
constexpr int32_t ReservedAt = 13;
constexpr int32_t ObjectFrameCountAt = 17;

// Vertex: x, y, z, then u, v in texel units when the object has texture
// coordinates.
constexpr int32_t PlainVertexBytes = 12;
constexpr int32_t TexturedVertexBytes = 20;
constexpr int32_t VertexXAt = 0;
constexpr int32_t VertexYAt = 4;
constexpr int32_t VertexZAt = 8;
constexpr int32_t VertexUAt = 12;
constexpr int32_t VertexVAt = 16;

constexpr int32_t VertexBytes(bool hasTexCoords) { return hasTexCoords ? TexturedVertexBytes : PlainVertexBytes; }

// Normal: nx, ny, nz.
constexpr int32_t NormalBytes = 12;

// Face record: the type byte, then (for the kinds that have one) a 25-byte
// body of the extra byte, three vertex indices and three normal indices.
constexpr int32_t FaceTypeBytes = 1;
constexpr int32_t FaceBodyBytes = 25;
constexpr int32_t FaceBodyExtraAt = 0;
constexpr int32_t FaceBodyVertexAt = 1;
constexpr int32_t FaceBodyNormalAt = 13;

enum class FaceKind : uint8_t { EnvTextured, Textured, None };

// The low three bits of the type byte choose the kind; 3, 4 and 5 create no
// face and take no body.
constexpr FaceKind FaceKindOf(uint8_t type) {
  switch (type & 7) {
    case 0: return FaceKind::EnvTextured;
    case 3:
    case 4:
    case 5: return FaceKind::None;
    default: return FaceKind::Textured;
  }
}

// The high five bits of the type byte.
constexpr uint8_t FaceAttributeOf(uint8_t type) { return static_cast<uint8_t>(type >> 3); }

constexpr int32_t FaceRecordBytes(uint8_t type) {
  return FaceKindOf(type) == FaceKind::None ? FaceTypeBytes : FaceTypeBytes + FaceBodyBytes;
}

// The fewest bytes a well-formed object can take: its header and one frame.
constexpr int32_t MinimumObjectBytes = ObjectHeaderBytes + FrameBytes;

}  // namespace scene_layout
