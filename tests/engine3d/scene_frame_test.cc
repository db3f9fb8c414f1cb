// A loaded scene driven frame by frame: the frame choice, the flight of one
// object and the draw into the back buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/frame_buffer.h"
#include "display/texture_slots.h"
#include "engine3d/memory_source.h"
#include "engine3d/scene.h"
#include "engine3d/sine_tables.h"

namespace {

// Depth is the view z divided by 512, so the z of 102400 used below gives a depth of 200.
constexpr FrameMatrix ScaledIdentity = {1024, 0, 0, 0, 1024, 0, 0, 0, 1024};

// One object: a triangle that faces the viewer at (0,10,0), (0,0,0), (10,0,0),
// with an environment-mapped face and a textured one; `frames` frames. A flight
// mirrors x, so a flown object's faces take their corners the other way round
// to face the viewer.
enum class Winding { Shown, Flown };
// Writes the flag, then the counts of vertices, faces and normals, a reserved field and the frame
// count. Positions and matrices are all zero, for a test or a flight to overwrite in the loaded
// object.
void TriangleObject(BlockBytes& out, int32_t frames, Winding winding) {
  out.Byte(1).Ints({3, 2, 1, 0, frames});
  for (int32_t f = 0; f < frames; ++f) out.Ints({0, 0, 0});
  for (int32_t f = 0; f < frames; ++f) out.Ints({0, 0, 0, 0, 0, 0, 0, 0, 0});
  out.Ints({0, 10, 0, 0, 0}).Ints({0, 0, 0, 0, 100}).Ints({10, 0, 0, 100, 100});
  out.Ints({0, 0, -256});
  // The other two corners are 1 and 2 in either order, and 3 - second is whichever is left: (0, 1,
  // 2) when shown, (0, 2, 1) when flown.
  const int32_t second = winding == Winding::Shown ? 1 : 2;
  out.Byte(0x00).Byte(0).Ints({0, second, 3 - second}).Ints({0, 0, 0});
  out.Byte(0x01).Byte(0).Ints({0, second, 3 - second}).Ints({0, 0, 0});
}

// Sets up the sine tables, the back buffer and one flat texture shared by the three slots. A drawn
// pixel is 33 through the shade table or 9 straight from the texture, and both differ from the 200
// that a test fills the buffer with.
class SceneFrameTest : public testing::Test {
 protected:
  void SetUp() override {
    BuildSineTables();
    ASSERT_EQ(CreateBackBuffer(), 1);
    std::memset(texture_.data(), 9, texture_.size());
    std::memset(shades_.data(), 33, shades_.size());
    TextureSlot[0] = texture_.data();
    TextureSlot[1] = texture_.data();
    TextureSlot[2] = texture_.data();
    ShadeTable = shades_.data();
  }
  void TearDown() override {
    TextureSlot[0] = TextureSlot[1] = TextureSlot[2] = nullptr;
    ShadeTable = nullptr;
    ReleaseBackBuffer();
  }
  // A failed ASSERT in a helper returns from the helper alone, so a failed load is reported but
  // the calling test still runs on.
  void Load(Scene& scene, int objects, int32_t frames, Winding winding = Winding::Shown) {
    BlockBytes bytes;
    bytes.Ints({objects, 0});
    for (int i = 0; i < objects; ++i) TriangleObject(bytes, frames, winding);
    MemorySource source(bytes.bytes);
    std::string error;
    ASSERT_EQ(scene.Load(source, &error), 1) << error;
  }
  // Collects the faces of all buckets by following each chain through next until it is null.
  static std::vector<const Face*> Bucketed(const Scene& scene) {
    std::vector<const Face*> faces;
    for (const Face* head : scene.coarseBuckets) {
      for (const Face* face = head; face != nullptr; face = face->next) faces.push_back(face);
    }
    return faces;
  }
  static std::vector<uint8_t> Frame() { return {BackBuffer, BackBuffer + FrameBytes}; }

  std::vector<uint8_t> texture_ = std::vector<uint8_t>(65536);
  std::vector<uint8_t> shades_ = std::vector<uint8_t>(65536);
};

TEST_F(SceneFrameTest, UpdateShowsTheFrameOfTheTimeModuloTheFrameCount) {
  Scene scene;
  Load(scene, 1, 3);
  SceneObject& object = scene.objects[0];
  for (int32_t f = 0; f < 3; ++f) {
    // Frames lie 512 apart in z, giving depths 200, 201 and 202, so the depth alone tells which
    // frame was shown: 7 % 3 = 1 gives 201.
    object.positions[f] = {0, 0, 102400 + 512 * f};
    object.matrices[f] = ScaledIdentity;
  }
  scene.Update(7);  // frame 1
  EXPECT_EQ(object.vertices[1].depth, 201);
  EXPECT_EQ(object.normals[0].envW, -0x8000);
  EXPECT_EQ(Bucketed(scene).size(), 2u);
}

TEST_F(SceneFrameTest, AllHiddenSceneLeavesTheBackBufferAsItWas) {
  Scene scene;
  Load(scene, 1, 2);
  SceneObject& object = scene.objects[0];
  object.positions[0] = {0, 0, 102400};
  object.positions[1] = {0, 0, -102400};  // behind the viewer
  object.matrices[0] = object.matrices[1] = ScaledIdentity;
  std::memset(BackBuffer, 200, FrameBytes);
  const std::vector<uint8_t> before = Frame();

  scene.Update(0);
  scene.Draw();
  EXPECT_NE(Frame(), before);  // the visible frame does draw

  std::memset(BackBuffer, 200, FrameBytes);
  scene.Update(1);
  // The faces that Update(0) put in the buckets have to be gone too, or Draw would show the old
  // frame again.
  EXPECT_TRUE(Bucketed(scene).empty());
  scene.Draw();
  EXPECT_EQ(Frame(), before);
}

TEST_F(SceneFrameTest, FlyingAnIndexEqualToTheObjectCountMovesObjectZeroOnly) {
  Scene scene;
  Load(scene, 2, 1, Winding::Flown);
  scene.objects[1].positions[0] = {1, 2, 3};
  scene.ClearCoarseBuckets();
  // The flight adds 256 to z, so the start lies 256 short of 102400. Index 2 is one past the last
  // object and lands on object 0.
  scene.FlyObject(0, 2, {.z0 = 102400 - 256});

  const SceneObject& flown = scene.objects[0];
  EXPECT_EQ(flown.positions[0].tz, 102400);
  EXPECT_EQ(flown.matrices[0].m0, -1146);
  EXPECT_EQ(flown.vertices[2].viewX, -11460);  // x mirrored and stretched
  EXPECT_EQ(flown.vertices[2].depth, 200);
  EXPECT_EQ(scene.objects[1].positions[0].tz, 3);
  EXPECT_EQ(scene.objects[1].vertices[2].depth, 0);  // never transformed

  const std::vector<const Face*> faces = Bucketed(scene);
  ASSERT_EQ(faces.size(), 2u);
  for (const Face* face : faces) EXPECT_EQ(face->vertex[0], &flown.vertices[0]);
}

TEST_F(SceneFrameTest, FlightAddsToTheBucketsWithoutEmptyingThem) {
  Scene scene;
  Load(scene, 2, 1, Winding::Flown);
  scene.ClearCoarseBuckets();
  scene.FlyObject(0, 0, {.z0 = 102400});
  scene.FlyObject(0, 1, {.z0 = 204800});
  // Two faces from each of two objects; had the second flight emptied the buckets, 2 would be
  // left.
  EXPECT_EQ(Bucketed(scene).size(), 4u);
}

}  // namespace
