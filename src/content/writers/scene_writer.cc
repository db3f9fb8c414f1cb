/*
 * Serializes a scene depth first into one growing byte vector: two counts, the scene's track, then
 * each object whole. The counts are taken from the vectors they describe, so counts and data
 * agree. Field offsets and record sizes come from scene_layout, and integers are written as 32-bit
 * little-endian.
 */
#include "content/writers/scene_writer.h"

#include "common/little_endian.h"
#include "engine3d/scene_layout.h"

namespace content {

namespace {

void AppendInt(std::vector<uint8_t>& out, int32_t value) { AppendLe32(out, static_cast<uint32_t>(value)); }

// A frame track: every position first, then every matrix.
void AppendTrack(std::vector<uint8_t>& out, const std::vector<FramePose>& frames) {
  // Two passes keep the parts separate: two frames give 24 bytes of positions, then 72 bytes of
  // matrices.
  for (const auto& frame : frames) {
    for (int32_t value : frame.position) AppendInt(out, value);
  }
  for (const auto& frame : frames) {
    for (int32_t value : frame.matrix) AppendInt(out, value);
  }
}

void AppendObjectHeader(std::vector<uint8_t>& out, const ObjectRecord& object) {
  using namespace scene_layout;
  // Zeroed first, so header bytes that no field covers are written as 0.
  uint8_t header[ObjectHeaderBytes] = {};
  header[TexCoordFlagAt] = object.texCoordFlag;
  WriteLe32(header + VertexCountAt, static_cast<uint32_t>(object.vertices.size()));
  WriteLe32(header + FaceCountAt, static_cast<uint32_t>(object.faces.size()));
  WriteLe32(header + NormalCountAt, static_cast<uint32_t>(object.normals.size()));
  WriteLe32(header + ReservedAt, static_cast<uint32_t>(object.reserved));
  WriteLe32(header + ObjectFrameCountAt, static_cast<uint32_t>(object.frames.size()));
  out.insert(out.end(), header, header + ObjectHeaderBytes);
}

void AppendVertex(std::vector<uint8_t>& out, const VertexRecord& vertex, bool hasTexCoords) {
  using namespace scene_layout;
  uint8_t record[TexturedVertexBytes] = {};
  WriteLe32(record + VertexXAt, static_cast<uint32_t>(vertex.x));
  WriteLe32(record + VertexYAt, static_cast<uint32_t>(vertex.y));
  WriteLe32(record + VertexZAt, static_cast<uint32_t>(vertex.z));
  WriteLe32(record + VertexUAt, static_cast<uint32_t>(vertex.u));
  WriteLe32(record + VertexVAt, static_cast<uint32_t>(vertex.v));
  // All five values are filled in and the copy is cut to VertexBytes, so u and v have to sit at
  // the record's end.
  out.insert(out.end(), record, record + VertexBytes(hasTexCoords));
}

void AppendFace(std::vector<uint8_t>& out, const FaceRecord& face) {
  using namespace scene_layout;
  out.push_back(face.type);
  // Such a face is its type byte alone: type 0x0B is kind 3 with attribute 1, and its extra byte
  // and corners are dropped, though the header still counts it.
  if (FaceKindOf(face.type) == FaceKind::None) return;
  uint8_t body[FaceBodyBytes] = {};
  body[FaceBodyExtraAt] = face.extra;
  for (int corner = 0; corner < 3; ++corner) {
    WriteLe32(body + FaceBodyVertexAt + 4 * corner, static_cast<uint32_t>(face.vertex[corner]));
    WriteLe32(body + FaceBodyNormalAt + 4 * corner, static_cast<uint32_t>(face.normal[corner]));
  }
  out.insert(out.end(), body, body + FaceBodyBytes);
}

void AppendObject(std::vector<uint8_t>& out, const ObjectRecord& object) {
  AppendObjectHeader(out, object);
  AppendTrack(out, object.frames);
  // Any nonzero flag selects the textured vertex size, while the header keeps the flag's exact
  // value.
  const bool hasTexCoords = object.texCoordFlag != 0;
  for (const auto& vertex : object.vertices) AppendVertex(out, vertex, hasTexCoords);
  for (const auto& normal : object.normals) {
    AppendInt(out, normal.nx);
    AppendInt(out, normal.ny);
    AppendInt(out, normal.nz);
  }
  for (const auto& face : object.faces) AppendFace(out, face);
}

}  // namespace

std::vector<uint8_t> WriteSceneBlock(const SceneRecord& scene) {
  std::vector<uint8_t> out;
  AppendInt(out, static_cast<int32_t>(scene.objects.size()));
  AppendInt(out, static_cast<int32_t>(scene.frames.size()));
  AppendTrack(out, scene.frames);
  for (const auto& object : scene.objects) AppendObject(out, object);
  return out;
}

}  // namespace content
