// Writes a 3D scene block in the layout the show's scene loader reads.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace content {

struct FramePose {
  std::array<int32_t, 3> position{};  // tx, ty, tz
  std::array<int32_t, 9> matrix{};    // m0 ... m8
};

struct VertexRecord {
  int32_t x = 0, y = 0, z = 0;
  int32_t u = 0, v = 0;  // texel units; written only when the object has texture coordinates
};

struct NormalRecord {
  int32_t nx = 0, ny = 0, nz = 0;
};

struct FaceRecord {
  uint8_t type = 0;  // bits 0-2 kind, bits 3-7 attribute; kinds 3, 4, 5 are one byte
  uint8_t extra = 0;
  std::array<int32_t, 3> vertex{};
  std::array<int32_t, 3> normal{};
};

struct ObjectRecord {
  uint8_t texCoordFlag = 1;
  int32_t reserved = 0;
  std::vector<FramePose> frames;
  std::vector<VertexRecord> vertices;
  std::vector<NormalRecord> normals;
  std::vector<FaceRecord> faces;
};

struct SceneRecord {
  std::vector<FramePose> frames;  // the scene's own track (kept, never read)
  std::vector<ObjectRecord> objects;
};

std::vector<uint8_t> WriteSceneBlock(const SceneRecord& scene);

}  // namespace content
