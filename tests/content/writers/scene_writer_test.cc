/*
 * Checks the scene block writer in two ways: byte for byte against a block assembled by hand, and
 * by loading its output with the engine's own Scene loader. The first test fixes the order and
 * width of the fields; the second shows that the loader agrees with that layout and uses up the
 * block exactly. Both fill their records with poses whose numbers differ by field, so values that
 * trade places are noticed.
 */
#include "content/writers/scene_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "engine3d/memory_source.h"
#include "engine3d/scene.h"

namespace {

using content::FaceRecord;
using content::FramePose;
using content::ObjectRecord;
using content::SceneRecord;

// Base 1 gives position 1, 2, 3 and matrix -11 to -19. The sign and the offset of 10 keep the two
// apart.
FramePose Pose(int32_t base) {
  FramePose pose;
  for (int i = 0; i < 3; ++i) pose.position[i] = base + i;
  for (int i = 0; i < 9; ++i) pose.matrix[i] = -(base + 10 + i);
  return pose;
}

TEST(SceneWriterTest, LaysTheBlockOutFieldByField) {
  SceneRecord scene;
  scene.frames = {Pose(1)};
  ObjectRecord object;
  object.texCoordFlag = 0;
  object.reserved = 0x01020304;
  object.frames = {Pose(100), Pose(200)};
  // The last two values are texture coordinates, which must not appear in the block because the
  // flag is 0.
  object.vertices = {{7, -8, 9, 55, 66}};
  object.normals = {{1, 2, 3}};
  // The second face has no body, so its extra byte 0x77 and the indices 9, which match no vertex,
  // must leave no trace in the bytes.
  object.faces = {FaceRecord{0x0A, 0x5C, {0, 0, 0}, {0, 0, 0}}, FaceRecord{0x03, 0x77, {9, 9, 9}, {9, 9, 9}}};
  scene.objects = {object};

  BlockBytes expected;
  expected.Ints({1, 1}).Ints({1, 2, 3}).Ints({-11, -12, -13, -14, -15, -16, -17, -18, -19});
  expected.Byte(0).Ints({1, 2, 1, 0x01020304, 2});
  // An object's positions come first for all frames and its matrices follow, whereas the scene's
  // own frame above has its position and matrix together.
  expected.Ints({100, 101, 102, 200, 201, 202});
  expected.Ints({-110, -111, -112, -113, -114, -115, -116, -117, -118});
  expected.Ints({-210, -211, -212, -213, -214, -215, -216, -217, -218});
  expected.Ints({7, -8, 9});  // no texture coordinates with the flag 0
  expected.Ints({1, 2, 3});
  expected.Byte(0x0A).Byte(0x5C).Ints({0, 0, 0, 0, 0, 0});
  expected.Byte(0x03);  // a kind without a body is its type byte alone
  EXPECT_EQ(content::WriteSceneBlock(scene), expected.bytes);
}

TEST(SceneWriterTest, WhatItWritesTheLoaderReadsBack) {
  SceneRecord scene;
  // The first object has texture coordinates and the second has none, so the loader must find the
  // second one after vertices of the longer form.
  for (int flag : {1, 0}) {
    ObjectRecord object;
    object.texCoordFlag = static_cast<uint8_t>(flag);
    object.reserved = 17 + flag;
    object.frames = {Pose(flag), Pose(50 + flag), Pose(90)};
    object.vertices = {{1, 2, 3, 255, 0}, {-4, 5, -6, 0, 128}, {7, 8, 9, 10, 11}, {0, 0, 1, 3, 4}};
    object.normals = {{0, 0, -256}, {256, 0, 0}};
    object.faces = {FaceRecord{0x00, 1, {0, 1, 2}, {0, 1, 0}}, FaceRecord{0x05, 0, {}, {}},
                    FaceRecord{0xF9, 2, {3, 2, 1}, {1, 1, 0}}, FaceRecord{0x0E, 3, {2, 3, 0}, {0, 0, 1}}};
    scene.objects.push_back(object);
  }
  const std::vector<uint8_t> bytes = content::WriteSceneBlock(scene);
  MemorySource source(bytes);
  Scene loaded;
  std::string error;
  ASSERT_EQ(loaded.Load(source, &error), 1) << error;
  // Nothing may be left over: a field too many in the writer would still load but leave the
  // position short of the end.
  EXPECT_EQ(source.Position(), bytes.size());
  EXPECT_EQ(loaded.frameCount, 0);
  ASSERT_EQ(loaded.objectCount, 2);

  for (size_t o = 0; o < scene.objects.size(); ++o) {
    const ObjectRecord& written = scene.objects[o];
    const SceneObject& read = loaded.objects[o];
    EXPECT_EQ(read.hasTexCoords, written.texCoordFlag);
    EXPECT_EQ(read.reserved, written.reserved);
    ASSERT_EQ(read.frameCount, 3);
    for (size_t f = 0; f < written.frames.size(); ++f) {
      EXPECT_EQ(read.positions[f].ty, written.frames[f].position[1]);
      EXPECT_EQ(read.matrices[f].m0, written.frames[f].matrix[0]);
      EXPECT_EQ(read.matrices[f].m8, written.frames[f].matrix[8]);
    }
    ASSERT_EQ(read.vertexCount, 4);
    for (size_t v = 0; v < written.vertices.size(); ++v) {
      EXPECT_EQ(read.vertices[v].x, written.vertices[v].x);
      EXPECT_EQ(read.vertices[v].z, written.vertices[v].z);
      // The loader keeps texture coordinates as 16.16 fixed point: 255 becomes 16,711,680. Without
      // the flag they read as 0, whatever the record held.
      EXPECT_EQ(read.vertices[v].u, written.texCoordFlag ? written.vertices[v].u << 16 : 0);
      EXPECT_EQ(read.vertices[v].v, written.texCoordFlag ? written.vertices[v].v << 16 : 0);
    }
    ASSERT_EQ(read.normalCount, 2);
    EXPECT_EQ(read.normals[1].nx, 256);
    ASSERT_EQ(read.faceCount, 4);
    // A face without a body keeps its slot as a null pointer, so later faces keep their numbers;
    // the loop below skips it.
    EXPECT_EQ(read.faces[1], nullptr);
    for (size_t f : {0u, 2u, 3u}) {
      const Face& face = *read.faces[f];
      // The attribute is the type without its low three bits: 0xF9 gives 31 and 0x0E gives 1.
      EXPECT_EQ(face.attribute, written.faces[f].type >> 3);
      EXPECT_EQ(face.extra, written.faces[f].extra);
      for (int corner = 0; corner < 3; ++corner) {
        // The loader turns indices into pointers to its own arrays, so addresses are compared:
        // index 3 must be &read.vertices[3].
        EXPECT_EQ(face.vertex[corner], &read.vertices[written.faces[f].vertex[corner]]);
        EXPECT_EQ(face.normal[corner], &read.normals[written.faces[f].normal[corner]]);
      }
    }
  }
}

}  // namespace
