/*
 * Decodes the fixed-size body of a face record into three vertex pointers and three normal
 * pointers. Each index is tested against its object's array before an address is taken, and a bad
 * one ends the load with an error text. The faces only borrow these elements, so the object must
 * keep both arrays in place for as long as the faces are used.
 */
#include "engine3d/geometry.h"

#include "common/little_endian.h"
#include "engine3d/scene_layout.h"

namespace {

int32_t ReadIndex(const uint8_t* body, int32_t at, int corner) {
  return static_cast<int32_t>(ReadLe32(body + at + 4 * corner));
}

bool InRange(int32_t index, size_t count) { return index >= 0 && static_cast<size_t>(index) < count; }

}  // namespace

int Face::Load(ByteSource& source, std::span<Vertex> vertices, std::span<Normal> normals, uint8_t attributeBits,
               std::string* error) {
  using namespace scene_layout;
  uint8_t body[FaceBodyBytes];
  source.Read(body, FaceBodyBytes);
  attribute = attributeBits;
  extra = body[FaceBodyExtraAt];
  for (int corner = 0; corner < 3; ++corner) {
    const int32_t index = ReadIndex(body, FaceBodyVertexAt, corner);
    if (!InRange(index, vertices.size())) {
      *error =
          "vertex index " + std::to_string(index) + " out of range (" + std::to_string(vertices.size()) + " vertices)";
      return 0;
    }
    vertex[corner] = &vertices[index];
  }
  for (int corner = 0; corner < 3; ++corner) {
    // Corner 2 is read at 13 + 4 * 2 = 21 and ends on byte 24, the last of the body.
    const int32_t index = ReadIndex(body, FaceBodyNormalAt, corner);
    if (!InRange(index, normals.size())) {
      *error =
          "normal index " + std::to_string(index) + " out of range (" + std::to_string(normals.size()) + " normals)";
      return 0;
    }
    normal[corner] = &normals[index];
  }
  return 1;
}

void Face::Skip(ByteSource& source) {
  uint8_t body[scene_layout::FaceBodyBytes];
  source.Read(body, scene_layout::FaceBodyBytes);
}
