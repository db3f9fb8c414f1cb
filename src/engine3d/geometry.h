// The geometry records shared by the transform, the depth sorter and the
// face fills: vertices, normals, faces and the frames of an animation track.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "common/byte_source.h"

// Stored in `depth` of a vertex outside the depth range.
constexpr int32_t DepthClipped = -33333;

struct Vertex {
  int32_t x = 0, y = 0, z = 0;  // object space
  int32_t viewX = 0;
  int32_t viewY = 0;     // negated: screen y grows downward
  int32_t depth = 0;     // view z >> 9, or DepthClipped
  int32_t screenX = 0;   // 16.16
  int32_t screenY = 0;   // whole pixels
  int32_t u = 0, v = 0;  // 16.16 texture coordinates; 0 for objects without them
};

struct Normal {
  int32_t nx = 0, ny = 0, nz = 0;        // object space
  int32_t envU = 0, envV = 0, envW = 0;  // 16.16 environment-map coordinates
};

struct FramePosition {
  int32_t tx = 0, ty = 0, tz = 0;
};

// View x = x*m0 + y*m3 + z*m6 + tx, view y = x*m1 + y*m4 + z*m7 + ty,
// view z = x*m2 + y*m5 + z*m8 + tz.
struct FrameMatrix {
  int32_t m0 = 0, m1 = 0, m2 = 0, m3 = 0, m4 = 0, m5 = 0, m6 = 0, m7 = 0, m8 = 0;
};

// A triangle of an object. The kind decides how it is drawn.
class Face {
 public:
  // Fills the face into the BackBuffer. Changes neither the face nor its
  // vertices and normals, so the depth sort may read `next` afterwards.
  virtual void Draw() const = 0;
  // Reads the 25-byte face body and links the face to its object's vertices
  // and normals. Returns 1, or 0 with *error set when an index is out of range.
  virtual int Load(ByteSource& source, std::span<Vertex> vertices, std::span<Normal> normals, uint8_t attributeBits,
                   std::string* error);
  // Reads a face body and discards it.
  virtual void Skip(ByteSource& source);
  // Faces are owned through the base (an object holds faces of both kinds),
  // so destruction dispatches to the kind.
  virtual ~Face() = default;

  uint8_t attribute = 0;  // the high five bits of the type byte; no draw reads it
  uint8_t extra = 0;      // from the file; nothing reads it
  uint8_t hidden = 0;     // 1 when a vertex lies outside the depth range
  int32_t depthKey = 0;   // twice the sum of the three depths
  Face* next = nullptr;   // next face of the same depth bucket
  Vertex* vertex[3] = {nullptr, nullptr, nullptr};
  Normal* normal[3] = {nullptr, nullptr, nullptr};
};

// Type-byte kind 0: a surface texture lit through an environment map.
class EnvTexturedFace final : public Face {
 public:
  void Draw() const override;
};

// Type-byte kinds 1, 2, 6 and 7: a single texture.
class TexturedFace final : public Face {
 public:
  void Draw() const override;
};
