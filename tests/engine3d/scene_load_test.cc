/*
 * Builds scene blocks byte by byte in memory, loads them and checks the resulting objects, the
 * number of bytes consumed and the exact error text. The builders can write header counts that
 * disagree with the data that follows, so a block can claim too many or a negative number of
 * things. A well-formed scene must load with 1 and have faces that point into their own object's
 * vertices and normals. A malformed one must return 0, say which object or count is at fault, and
 * leave the scene with no objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine3d/memory_source.h"
#include "engine3d/scene.h"
#include "support/case_names.h"

namespace {

// Texture coordinates are whole texels here; the loader is expected to shift them left by 16, so u
// = 9 becomes 9 << 16.
struct HandVertex {
  int32_t x, y, z, u, v;
};

// One object block written field by field after the layout table, with every
// count overridable so that malformed headers can be made.
struct HandObject {
  uint8_t flag = 1;
  int32_t reserved = 0;
  int32_t frames = 1;
  std::vector<HandVertex> vertices = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}, {11, 12, 13, 255, 14}};
  std::vector<std::array<int32_t, 3>> normals = {{0, 0, -256}, {1, 2, 3}};
  std::vector<uint8_t> faceBytes;  // raw face records
  int32_t faceCount = 0;
  // When set, these replace only the number in the header; AppendTo still writes the data that the
  // vectors and frames describe. faceCount needs no such override, as it is a plain number kept
  // apart from faceBytes.
  std::optional<int32_t> vertexCount, normalCount, frameCount;

  // Appends a full record of 2 + 6 * 4 = 26 bytes. The indices go in unchecked so that a test can
  // put bad ones in the data.
  HandObject& Face(uint8_t type, uint8_t extra, std::array<int32_t, 3> vertex, std::array<int32_t, 3> normal) {
    BlockBytes bytes;
    bytes.Byte(type).Byte(extra);
    for (int32_t index : vertex) bytes.Int(index);
    for (int32_t index : normal) bytes.Int(index);
    faceBytes.insert(faceBytes.end(), bytes.bytes.begin(), bytes.bytes.end());
    ++faceCount;
    return *this;
  }
  // Appends a type byte alone, yet counts it as a face, since the loader keeps a null slot for
  // such kinds.
  HandObject& EmptyFace(uint8_t type) {
    faceBytes.push_back(type);
    ++faceCount;
    return *this;
  }
  void AppendTo(BlockBytes& out) const {
    out.Byte(flag)
        .Int(vertexCount.value_or(static_cast<int32_t>(vertices.size())))
        .Int(faceCount)
        .Int(normalCount.value_or(static_cast<int32_t>(normals.size())))
        .Int(reserved)
        .Int(frameCount.value_or(frames));
    // The values encode frame and element, such as 108 for element 8 of frame 1's matrix, so a
    // misplaced read shows up as a wrong number. The positions of all frames come before the first
    // matrix, hence the two loops.
    for (int32_t f = 0; f < frames; ++f) out.Ints({10 * f, 10 * f + 1, 10 * f + 2});
    for (int32_t f = 0; f < frames; ++f) {
      for (int32_t e = 0; e < 9; ++e) out.Int(100 * f + e);
    }
    for (const HandVertex& v : vertices) {
      out.Ints({v.x, v.y, v.z});
      if (flag != 0) out.Ints({v.u, v.v});
    }
    for (const auto& n : normals) out.Ints({n[0], n[1], n[2]});
    out.bytes.insert(out.bytes.end(), faceBytes.begin(), faceBytes.end());
  }
};

// Writes the object count, the frame count, the scene's own positions and matrices, then the
// objects with no padding between them. objectCount replaces only the number in the header.
std::vector<uint8_t> SceneBytes(const std::vector<HandObject>& objects, int32_t sceneFrames = 0,
                                std::optional<int32_t> objectCount = std::nullopt) {
  BlockBytes out;
  out.Int(objectCount.value_or(static_cast<int32_t>(objects.size()))).Int(sceneFrames);
  for (int32_t f = 0; f < sceneFrames; ++f) out.Ints({f, f, f});
  for (int32_t f = 0; f < sceneFrames; ++f) {
    for (int32_t e = 0; e < 9; ++e) out.Int(1000 + e);
  }
  for (const HandObject& object : objects) object.AppendTo(out);
  return out.bytes;
}

TEST(SceneLoadTest, ReadsVerticesOfTwentyBytesWithTextureCoordinates) {
  HandObject object;
  object.flag = 7;  // any non-zero flag
  MemorySource source(SceneBytes({object}));
  Scene scene;
  std::string error;
  ASSERT_EQ(scene.Load(source, &error), 1) << error;
  // Scene header 8, object header 1 + 5 * 4 = 21, one frame 12 + 36 = 48, then vertices and
  // normals: 161 bytes in all. A field read with the wrong width would move this total.
  EXPECT_EQ(source.Position(), 8u + 21 + 48 + 3 * 20 + 2 * 12);
  const SceneObject& loaded = scene.objects[0];
  EXPECT_EQ(loaded.hasTexCoords, 7);
  ASSERT_EQ(loaded.vertexCount, 3);
  EXPECT_EQ(loaded.vertices[1].x, 6);
  EXPECT_EQ(loaded.vertices[1].z, 8);
  EXPECT_EQ(loaded.vertices[1].u, 9 << 16);
  EXPECT_EQ(loaded.vertices[2].u, 0x00FF0000);
  EXPECT_EQ(loaded.vertices[2].v, 14 << 16);
  EXPECT_EQ(loaded.normals[0].nz, -256);
}

TEST(SceneLoadTest, ReadsVerticesOfTwelveBytesWithoutTextureCoordinates) {
  HandObject object;
  object.flag = 0;
  object.Face(0x00, 0, {0, 1, 2}, {0, 0, 0});
  MemorySource source(SceneBytes({object}));
  Scene scene;
  std::string error;
  ASSERT_EQ(scene.Load(source, &error), 1) << error;
  EXPECT_EQ(source.Position(), 8u + 21 + 48 + 3 * 12 + 2 * 12 + 26);
  const SceneObject& loaded = scene.objects[0];
  EXPECT_EQ(loaded.vertices[2].x, 11);
  EXPECT_EQ(loaded.vertices[2].u, 0);
  EXPECT_EQ(loaded.vertices[2].v, 0);
  // The face holds a pointer into the object's own vertex array, so that array must not be
  // reallocated once faces are linked.
  EXPECT_EQ(loaded.faces[0]->vertex[2], &loaded.vertices[2]);
}

TEST(SceneLoadTest, ReadsBothFrameTracksPositionsFirst) {
  HandObject object;
  object.frames = 2;
  object.reserved = -9;
  MemorySource source(SceneBytes({object}, 2));
  Scene scene;
  std::string error;
  ASSERT_EQ(scene.Load(source, &error), 1) << error;
  EXPECT_EQ(scene.frameCount, 2);
  EXPECT_EQ(scene.positions[1].tz, 1);
  EXPECT_EQ(scene.matrices[1].m8, 1008);
  const SceneObject& loaded = scene.objects[0];
  EXPECT_EQ(loaded.reserved, -9);
  EXPECT_EQ(loaded.frameCount, 2);
  EXPECT_EQ(loaded.positions[1].tx, 10);
  EXPECT_EQ(loaded.positions[1].tz, 12);
  EXPECT_EQ(loaded.matrices[0].m0, 0);
  EXPECT_EQ(loaded.matrices[1].m0, 100);
  EXPECT_EQ(loaded.matrices[1].m8, 108);
}

TEST(SceneLoadTest, TypeByteChoosesTheKindAndTheAttribute) {
  HandObject object;
  // The low three bits choose the kind and the rest, type >> 3, is the attribute: 0x0A is kind 2
  // with attribute 1, and 0x47 is kind 7 with attribute 8.
  object.Face(0x00, 0x11, {0, 1, 2}, {1, 0, 1})
      .Face(0x0A, 0x22, {2, 1, 0}, {0, 0, 0})
      .EmptyFace(0x03)  // one byte, no body: the next type byte follows at once
      .Face(0x47, 0x33, {1, 1, 1}, {1, 1, 1})
      .EmptyFace(0x04)
      .EmptyFace(0xFD);  // kind 5
  HandObject second;     // reads on exactly where the first object ends
  second.vertices = {{-1, -2, -3, 0, 0}};
  MemorySource source(SceneBytes({object, second}));
  Scene scene;
  std::string error;
  ASSERT_EQ(scene.Load(source, &error), 1) << error;
  const SceneObject& loaded = scene.objects[0];
  ASSERT_EQ(loaded.faceCount, 6);
  ASSERT_EQ(loaded.faces.size(), 6u);

  const Face* env = loaded.faces[0].get();
  ASSERT_NE(dynamic_cast<const EnvTexturedFace*>(env), nullptr);
  EXPECT_EQ(env->attribute, 0);
  EXPECT_EQ(env->extra, 0x11);
  EXPECT_EQ(env->vertex[0], &loaded.vertices[0]);
  EXPECT_EQ(env->vertex[2], &loaded.vertices[2]);
  EXPECT_EQ(env->normal[0], &loaded.normals[1]);
  EXPECT_EQ(env->normal[1], &loaded.normals[0]);

  const Face* textured = loaded.faces[1].get();
  ASSERT_NE(dynamic_cast<const TexturedFace*>(textured), nullptr);
  EXPECT_EQ(textured->attribute, 1);
  EXPECT_EQ(textured->vertex[0], &loaded.vertices[2]);

  // Kinds without a body still take a slot, so face numbers keep matching the order in the data;
  // code that walks the faces must expect null.
  EXPECT_EQ(loaded.faces[2], nullptr);
  const Face* high = loaded.faces[3].get();
  ASSERT_NE(dynamic_cast<const TexturedFace*>(high), nullptr);
  EXPECT_EQ(high->attribute, 8);
  EXPECT_EQ(high->extra, 0x33);
  EXPECT_EQ(loaded.faces[4], nullptr);
  EXPECT_EQ(loaded.faces[5], nullptr);

  // Fails if the first object's faces were read a byte too long or too short, since the next
  // object starts with no marker.
  EXPECT_EQ(scene.objects[1].vertices[0].x, -1);
}

// A scene may have no frames of its own, while an object with a frame count of 0 is refused.
TEST(SceneLoadTest, SceneFrameCountZeroIsFollowedByTheObjects) {
  HandObject object;
  object.vertices = {{42, 0, 0, 0, 0}};
  MemorySource source(SceneBytes({object}, 0));
  Scene scene;
  std::string error;
  ASSERT_EQ(scene.Load(source, &error), 1) << error;
  EXPECT_EQ(scene.frameCount, 0);
  EXPECT_TRUE(scene.positions.empty());
  EXPECT_EQ(scene.objects[0].vertices[0].x, 42);
}

struct MalformedCase {
  const char* name;
  std::vector<uint8_t> bytes;
  std::string error;
};

HandObject WithFace(std::array<int32_t, 3> vertex, std::array<int32_t, 3> normal) {
  HandObject object;
  object.Face(0x01, 0, vertex, normal);
  return object;
}

// Messages about an object start with its zero-based number; those about the scene's own counts
// have no such prefix.
std::vector<MalformedCase> MalformedCases() {
  std::vector<MalformedCase> cases;
  HandObject noFrames;
  noFrames.frames = 0;
  cases.push_back({"FrameCountZero", SceneBytes({noFrames}), "object 0: frame count 0"});
  HandObject negativeFrames;
  negativeFrames.frames = 0;
  negativeFrames.frameCount = -2;
  cases.push_back({"FrameCountNegative", SceneBytes({negativeFrames}), "object 0: frame count -2"});

  // Two good objects come first, so the message must count objects from 0 and reach 2. resize adds
  // zeroed vertices, and 7 is the only index outside the five.
  HandObject fiveVertices = WithFace({0, 7, 1}, {0, 0, 0});
  fiveVertices.vertices.resize(5);
  cases.push_back({"VertexIndexPastTheEnd", SceneBytes({HandObject(), HandObject(), fiveVertices}),
                   "object 2: vertex index 7 out of range (5 vertices)"});
  cases.push_back({"VertexIndexEqualToTheCount", SceneBytes({WithFace({0, 1, 3}, {0, 0, 0})}),
                   "object 0: vertex index 3 out of range (3 vertices)"});
  cases.push_back({"VertexIndexNegative", SceneBytes({WithFace({-1, 1, 2}, {0, 0, 0})}),
                   "object 0: vertex index -1 out of range (3 vertices)"});
  cases.push_back({"NormalIndexPastTheEnd", SceneBytes({WithFace({0, 1, 2}, {0, 0, 2})}),
                   "object 0: normal index 2 out of range (2 normals)"});
  cases.push_back({"NormalIndexNegative", SceneBytes({WithFace({0, 1, 2}, {INT32_MIN, 0, 0})}),
                   "object 0: normal index -2147483648 out of range (2 normals)"});

  HandObject negativeVertices;
  negativeVertices.vertices.clear();
  negativeVertices.vertexCount = -1;
  cases.push_back({"VertexCountNegative", SceneBytes({negativeVertices}), "object 0: negative vertex count -1"});
  HandObject negativeFaces;
  negativeFaces.faceCount = -3;
  cases.push_back({"FaceCountNegative", SceneBytes({negativeFaces}), "object 0: negative face count -3"});
  HandObject negativeNormals;
  negativeNormals.normals.clear();
  negativeNormals.normalCount = -4;
  cases.push_back({"NormalCountNegative", SceneBytes({negativeNormals}), "object 0: negative normal count -4"});

  HandObject hugeVertices;
  // At 20 bytes each this asks for about 43 billion bytes, more than a 32-bit product can hold, so
  // the check must not multiply in int32_t.
  hugeVertices.vertexCount = INT32_MAX;
  cases.push_back({"VertexCountBeyondTheData", SceneBytes({hugeVertices}),
                   "object 0: vertex count 2147483647 larger than the data can hold"});
  HandObject hugeNormals;
  hugeNormals.normalCount = 100000000;
  cases.push_back({"NormalCountBeyondTheData", SceneBytes({hugeNormals}),
                   "object 0: normal count 100000000 larger than the data can hold"});
  HandObject hugeFaces;
  hugeFaces.faceCount = 1000;
  cases.push_back(
      {"FaceCountBeyondTheData", SceneBytes({hugeFaces}), "object 0: face count 1000 larger than the data can hold"});
  // Enough bytes for ten type bytes, not for ten bodies: the loader stops at
  // the stream's end instead of reading faces out of nothing.
  HandObject shortOfBodies = WithFace({0, 1, 2}, {0, 0, 0});
  // The 26 bytes present cover ten type bytes, so the count itself passes. Face 0's record would
  // use all 26 and leave none for the nine after it, and the message names face 0.
  shortOfBodies.faceCount = 10;
  cases.push_back(
      {"FaceBodiesBeyondTheData", SceneBytes({shortOfBodies}), "object 0: face 0 runs past the end of the data"});
  HandObject lastBodyCut = WithFace({0, 1, 2}, {0, 0, 0}).Face(0, 0, {0, 1, 2}, {0, 0, 0});
  // Drops the top byte of the last normal index. MemorySource fills in a zero past the end, which
  // would still make a valid index 0, so only a check on length can catch the cut.
  lastBodyCut.faceBytes.pop_back();
  cases.push_back({"LastFaceBodyCut", SceneBytes({lastBodyCut}), "object 0: face 1 runs past the end of the data"});
  HandObject hugeFrames;
  hugeFrames.frameCount = INT32_MAX;
  cases.push_back({"ObjectFrameCountBeyondTheData", SceneBytes({hugeFrames}),
                   "object 0: frame count 2147483647 larger than the data can hold"});

  cases.push_back({"ObjectCountNegative", SceneBytes({}, 0, -1), "negative object count -1"});
  cases.push_back({"ObjectCountBeyondTheData", SceneBytes({HandObject()}, 0, 99999999),
                   "object count 99999999 larger than the data can hold"});
  cases.push_back({"SceneFrameCountNegative", BlockBytes().Ints({0, -5}).bytes, "negative frame count -5"});
  // SceneBytes is no help here: it has no override for the scene's frame count and would try to
  // write every frame claimed.
  cases.push_back({"SceneFrameCountBeyondTheData", BlockBytes().Ints({0, INT32_MAX}).bytes,
                   "frame count 2147483647 larger than the data can hold"});
  return cases;
}

class MalformedSceneTest : public testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSceneTest, IsRefusedWithItsMessageAndLeavesTheSceneEmpty) {
  MemorySource source(GetParam().bytes);
  Scene scene;
  std::string error;
  EXPECT_EQ(scene.Load(source, &error), 0);
  EXPECT_EQ(error, GetParam().error);
  // Holds even where earlier objects were sound, as in the case whose third object is at fault.
  EXPECT_EQ(scene.objectCount, 0);
  EXPECT_TRUE(scene.objects.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedSceneTest, testing::ValuesIn(MalformedCases()), CaseName());

TEST(FlightSceneLoadTest, RefusesASceneWithNoObject) {
  MemorySource source(SceneBytes({}, 1));
  FlightScene scene;
  std::string error;
  EXPECT_EQ(scene.Load(source, &error), 0);
  EXPECT_EQ(error, "no object to fly");
}

TEST(FlightSceneLoadTest, AcceptsWhatAPlainSceneAccepts) {
  // Each load needs its own source, because reading moves the position and a second load would get
  // only zeros.
  MemorySource plainSource(SceneBytes({HandObject()}));
  MemorySource flightSource(SceneBytes({HandObject()}));
  Scene plain;
  FlightScene flight;
  std::string error;
  ASSERT_EQ(plain.Load(plainSource, &error), 1);
  ASSERT_EQ(flight.Load(flightSource, &error), 1);
  EXPECT_EQ(flight.objectCount, plain.objectCount);
  EXPECT_EQ(flight.objects[0].vertexCount, plain.objects[0].vertexCount);
}

TEST(SceneLifetimeTest, DestroyingScenesFreesObjectsAndFacesOfBothKinds) {
  // The leak checker of the sanitizer build holds this test.
  HandObject object;
  object.Face(0x00, 0, {0, 1, 2}, {0, 1, 0}).Face(0x01, 0, {2, 1, 0}, {1, 1, 1}).EmptyFace(0x05);
  for (int flight = 0; flight < 2; ++flight) {
    // Both kinds are destroyed through a Scene pointer, so Scene needs a virtual destructor for
    // FlightScene to be freed properly. The source is declared later and dies first, so the scene
    // must not need it when it is destroyed.
    std::unique_ptr<Scene> scene;
    if (flight) {
      scene = std::make_unique<FlightScene>();
    } else {
      scene = std::make_unique<Scene>();
    }
    MemorySource source(SceneBytes({object, object}, 3));
    std::string error;
    ASSERT_EQ(scene->Load(source, &error), 1) << error;
    EXPECT_EQ(scene->objects[1].faces.size(), 3u);
  }
  Scene neverLoaded;
  EXPECT_EQ(neverLoaded.objectCount, 0);
}

}  // namespace
