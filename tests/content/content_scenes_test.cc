// The two 3D scenes as the show loads and moves them: counts, face kinds,
// winding against the back-face test, depth range, size and looping.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "content/meshes/scene_flight.h"
#include "content/meshes/scene_orbit.h"
#include "content/song/song_arrangement.h"
#include "content/writers/scene_writer.h"
#include "engine3d/geometry.h"
#include "engine3d/scene.h"
#include "engine3d/sine_tables.h"

namespace content {
namespace {

class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
  void Read(void* destination, int32_t count) override {
    const size_t n = std::min<size_t>(count, bytes_.size() - at_);
    std::memcpy(destination, bytes_.data() + at_, n);
    std::memset(static_cast<uint8_t*>(destination) + n, 0, count - n);
    at_ += n;
  }
  uint64_t RemainingUpperBound() const override { return bytes_.size() - at_; }
  size_t Left() const { return bytes_.size() - at_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
};

void ExpectLoadsAsWritten(const SceneRecord& record, Scene& scene) {
  MemorySource source(WriteSceneBlock(record));
  std::string error;
  ASSERT_EQ(scene.Load(source, &error), 1) << error;
  EXPECT_EQ(source.Left(), 0u);
  ASSERT_EQ(scene.objectCount, static_cast<int32_t>(record.objects.size()));
  for (size_t i = 0; i < record.objects.size(); ++i) {
    const ObjectRecord& written = record.objects[i];
    const SceneObject& loaded = scene.objects[i];
    EXPECT_EQ(loaded.vertexCount, static_cast<int32_t>(written.vertices.size()));
    EXPECT_EQ(loaded.normalCount, static_cast<int32_t>(written.normals.size()));
    EXPECT_EQ(loaded.faceCount, static_cast<int32_t>(written.faces.size()));
    EXPECT_EQ(loaded.frameCount, static_cast<int32_t>(written.frames.size()));
    EXPECT_EQ(loaded.hasTexCoords, 1);
    EXPECT_EQ(loaded.vertices[1].u, written.vertices[1].u * 65536);
    for (const auto& face : loaded.faces) {
      ASSERT_NE(dynamic_cast<const EnvTexturedFace*>(face.get()), nullptr) << "object " << i;
    }
  }
}

// Faces that clearly face the viewer (or clearly do not) must pass (or fail)
// the rasterizer's back-face test: c = (X0-X1)(Y2-Y1) - (Y0-Y1)(X2-X1) > 0.
int MiswoundFaces(const SceneObject& object) {
  int wrong = 0;
  for (const auto& face : object.faces) {
    const Vertex* const* v = face->vertex;
    if (v[0]->depth == DepthClipped || v[1]->depth == DepthClipped || v[2]->depth == DepthClipped) continue;
    const int64_t x0 = v[0]->screenX >> 16, x1 = v[1]->screenX >> 16, x2 = v[2]->screenX >> 16;
    const int64_t c = (x0 - x1) * (v[2]->screenY - v[1]->screenY) - (v[0]->screenY - v[1]->screenY) * (x2 - x1);
    double facing = 0, length = 0, distance = 0;
    for (int k = 0; k < 3; ++k) {
      const Normal& n = *face->normal[k];
      const double nx = (n.envU - 0x7F8000) / 32.0, ny = -(n.envV - 0x7F8000) / 32.0, nz = (n.envW - 0x7F8000) / 32.0;
      const double px = v[k]->viewX, py = -static_cast<double>(v[k]->viewY), pz = v[k]->depth * 512.0;
      facing += nx * px + ny * py + nz * pz;
      length += std::sqrt(nx * nx + ny * ny + nz * nz);
      distance += std::sqrt(px * px + py * py + pz * pz);
    }
    const double cosine = -facing / (length * distance / 3);
    // Slivers of a few pixels, and faces seen edge-on, may go either way
    // once the vertices are rounded to whole object units.
    if (std::abs(c) < 16 || std::abs(cosine) < 0.35) continue;
    if ((c > 0) != (cosine > 0)) ++wrong;
  }
  return wrong;
}

struct Extent {
  int32_t left = 1 << 30, right = -(1 << 30), top = 1 << 30, bottom = -(1 << 30);
  bool clipped = false;
};

Extent ScreenExtent(const SceneObject& object) {
  Extent e;
  for (const Vertex& v : object.vertices) {
    if (v.depth == DepthClipped) {
      e.clipped = true;
      continue;
    }
    e.left = std::min(e.left, v.screenX >> 16);
    e.right = std::max(e.right, v.screenX >> 16);
    e.top = std::min(e.top, v.screenY);
    e.bottom = std::max(e.bottom, v.screenY);
  }
  return e;
}

// 320x200 on a 4:3 screen: a pixel is 1.2 times as tall as wide.
constexpr double ScreenPixelAspect = 1.2;

class FlownObject : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildSineTables();
    ExpectLoadsAsWritten(BuildFlightScene(), scene);
  }
  // The show's flight at tick t.
  void Fly(int32_t t) {
    scene.ClearCoarseBuckets();
    scene.FlyObject(t, 0, {.z0 = 4096000 - 5200 * t});
  }
  FlightScene scene;
};

TEST_F(FlownObject, IsOneObjectOfSixHundredToTwoThousandFaces) {
  ASSERT_EQ(scene.objectCount, 1);
  EXPECT_GE(scene.objects[0].faceCount, 600);
  EXPECT_LE(scene.objects[0].faceCount, 2000);
}

TEST_F(FlownObject, WindsEveryFaceForTheBackFaceTestAsItSpins) {
  for (int32_t t : {0, 100, 200, 333, 500, 640, 760}) {
    Fly(t);
    EXPECT_EQ(MiswoundFaces(scene.objects[0]), 0) << "at tick " << t;
  }
}

// The flight runs until the song's first scene command, counted in ticks of
// the kit's timer (1,193,180 / 11,931 Hz while it mixes).
int32_t FlightTicks() {
  const double rowSeconds = 2.5 * SongSpeed / SongBpm;
  for (const SongCue& cue : SongCues())
    if (cue.command == SyncCommand::NextScene)
      return static_cast<int32_t>(cue.AbsoluteRow() * rowSeconds * 1193180.0 / 11931.0);
  return 0;
}

// A readable silhouette from a third of the scene on, whatever way it has
// turned, and inside the picture to the scene's end, by when it about fills
// the screen.
TEST_F(FlownObject, IsReadableFromAThirdOfItsSceneOnAndStaysInsideThePicture) {
  const int32_t ticks = FlightTicks();
  ASSERT_GT(ticks, 300);
  for (int32_t t = 0; t <= ticks; t += 4) {
    Fly(t);
    const Extent e = ScreenExtent(scene.objects[0]);
    EXPECT_FALSE(e.clipped) << "at tick " << t;
    EXPECT_GE(e.left, 0) << "at tick " << t;
    EXPECT_LE(e.right, 319) << "at tick " << t;
    EXPECT_GE(e.top, 0) << "at tick " << t;
    EXPECT_LE(e.bottom, 199) << "at tick " << t;
    if (t < ticks / 3) continue;
    EXPECT_GE(e.right - e.left, 64) << "at tick " << t;
    EXPECT_GE(e.bottom - e.top, 48) << "at tick " << t;
  }
  Fly(ticks);
  const Extent end = ScreenExtent(scene.objects[0]);
  EXPECT_GE(end.right - end.left, 160);
  EXPECT_GE(end.bottom - end.top, 150);
}

class OrbitScene : public ::testing::Test {
 protected:
  void SetUp() override {
    record = BuildOrbitScene();
    ExpectLoadsAsWritten(record, scene);
  }
  SceneRecord record;
  Scene scene;
};

TEST_F(OrbitScene, HoldsThreeToSixObjectsOfTwoToFourThousandFacesWithLoopingTracks) {
  ASSERT_GE(scene.objectCount, 3);
  ASSERT_LE(scene.objectCount, 6);
  int32_t faces = 0;
  for (const SceneObject& object : scene.objects) {
    faces += object.faceCount;
    EXPECT_GE(object.frameCount, 256);
    EXPECT_LE(object.frameCount, 1024);
  }
  EXPECT_GE(faces, 2000);
  EXPECT_LE(faces, 4000);
}

// The step from the last frame back to the first is no larger than the
// largest step within the track, and every object moves.
TEST_F(OrbitScene, TracksLoopSmoothlyAndEveryObjectMoves) {
  for (const ObjectRecord& object : record.objects) {
    auto step = [&](size_t a, size_t b) {
      int64_t sum = 0;
      for (int k = 0; k < 3; ++k) sum += std::abs(object.frames[a].position[k] - object.frames[b].position[k]);
      for (int k = 0; k < 9; ++k) sum += 64 * std::abs(object.frames[a].matrix[k] - object.frames[b].matrix[k]);
      return sum;
    };
    const size_t n = object.frames.size();
    int64_t largest = 0;
    for (size_t f = 1; f < n; ++f) largest = std::max(largest, step(f - 1, f));
    EXPECT_GT(largest, 0);
    EXPECT_LE(step(n - 1, 0), largest + largest / 4 + 64);
    EXPECT_GT(step(0, n / 4), 10 * largest);
  }
}

TEST_F(OrbitScene, StaysWithinTheDepthRangeAndWindsForTheBackFaceTestOnEveryFrame) {
  int32_t longest = 0;
  for (const SceneObject& object : scene.objects) longest = std::max(longest, object.frameCount);
  for (int32_t f = 0; f < longest; f += 3) {
    scene.Update(f);
    for (int32_t i = 0; i < scene.objectCount; ++i) {
      const SceneObject& object = scene.objects[i];
      for (const Vertex& v : object.vertices) {
        ASSERT_NE(v.depth, DepthClipped) << "object " << i << " frame " << f;
      }
      ASSERT_EQ(MiswoundFaces(object), 0) << "object " << i << " frame " << f;
    }
  }
}

// The pearl is a sphere: on the 4:3 screen it is as tall as wide, so it
// spans 1.2 times as many columns as rows, whichever way the camera looks.
TEST_F(OrbitScene, ThePearlIsRoundOnTheScreen) {
  for (int32_t f = 0; f < OrbitLoopFrames; f += 37) {
    scene.Update(f);
    const Extent pearl = ScreenExtent(scene.objects[0]);
    const double columns = pearl.right - pearl.left, rows = pearl.bottom - pearl.top;
    EXPECT_NEAR(columns / rows, ScreenPixelAspect, 0.06) << "frame " << f;
  }
}

TEST_F(OrbitScene, EveryObjectStaysInsideThePictureOnEveryFrame) {
  int32_t longest = 0;
  for (const SceneObject& object : scene.objects) longest = std::max(longest, object.frameCount);
  for (int32_t f = 0; f < longest; ++f) {
    scene.Update(f);
    for (int32_t i = 0; i < scene.objectCount; ++i) {
      const Extent e = ScreenExtent(scene.objects[i]);
      ASSERT_GE(e.left, 0) << "object " << i << " frame " << f;
      ASSERT_LE(e.right, 319) << "object " << i << " frame " << f;
      ASSERT_GE(e.top, 0) << "object " << i << " frame " << f;
      ASSERT_LE(e.bottom, 199) << "object " << i << " frame " << f;
    }
  }
}

}  // namespace
}  // namespace content
