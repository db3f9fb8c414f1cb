// One frame of a 3D scene of 2,000 visible environment-mapped faces: update
// (transform, project, bucket), sort and draw. Also counts the allocations a
// frame makes, which must be none. And frames of the show's second scene.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "common/byte_source.h"
#include "content/meshes/scene_orbit.h"
#include "content/writers/scene_writer.h"
#include "display/frame_buffer.h"
#include "display/texture_slots.h"
#include "engine3d/scene.h"

namespace {

// Atomic because any thread may allocate, and initialised at compile time, so it is ready for
// allocations made by other static initialisers.
std::atomic<int64_t> Allocations{0};

}  // namespace

// Counts every allocation of the program; the frame loop must add none.
void* operator new(size_t size) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which operator new must not, so an empty request takes one byte.
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Memory from the replaced operator new comes from malloc, so both the plain and the sized delete
// must hand it to free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

// Feeds a block held in memory to Scene::Load. It keeps a reference, so the vector must outlive
// it, and a read may ask for no more than RemainingUpperBound, which is exact here.
class BytesSource final : public ByteSource {
 public:
  explicit BytesSource(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  void Read(void* destination, int32_t count) override {
    std::memcpy(destination, bytes_.data() + position_, count);
    position_ += count;
  }
  uint64_t RemainingUpperBound() const override { return bytes_.size() - position_; }

 private:
  const std::vector<uint8_t>& bytes_;
  size_t position_ = 0;
};

constexpr int32_t Columns = 10, Rows = 10;  // quads per object: 200 faces
constexpr int32_t ObjectCount = 10;

// A grid of quads facing the viewer, two counter-clockwise triangles each; at
// depth 200 a cell is about 10 x 5 pixels.
content::ObjectRecord GridObject(int32_t screenLeft, int32_t screenTop) {
  content::ObjectRecord object;
  content::FramePose pose;
  // Offsets from the screen centre (160, 100) are multiplied by the depth of 200 to cancel the
  // perspective division. The y axis points up: screenTop 2 gives 19600.
  pose.position = {(screenLeft - 160) * 200, (100 - screenTop) * 200, 102400};
  pose.matrix = {1024, 0, 0, 0, 1024, 0, 0, 0, 1024};
  object.frames = {pose};
  for (int32_t r = 0; r <= Rows; ++r) {
    for (int32_t c = 0; c <= Columns; ++c) {
      // The 11 x 11 grid points each get one vertex and one normal, so one index serves for both.
      // Texture coordinates run from 0 to 250.
      object.vertices.push_back({2 * c, -r, 0, 25 * c, 25 * r});
      object.normals.push_back({c * 20 - 100, r * 20 - 100, -256});
    }
  }
  const auto at = [](int32_t r, int32_t c) { return r * (Columns + 1) + c; };
  for (int32_t r = 0; r < Rows; ++r) {
    for (int32_t c = 0; c < Columns; ++c) {
      const int32_t a = at(r, c), b = at(r, c + 1), d = at(r + 1, c), e = at(r + 1, c + 1);
      // In the first cell a, b, d, e are 0, 1, 11 and 12, giving faces 0-11-12 and 0-12-1 that
      // share the diagonal. Swapping two corners would turn a face away from the viewer.
      object.faces.push_back({0x00, 0, {a, d, e}, {a, d, e}});
      object.faces.push_back({0x00, 0, {a, e, b}, {a, e, b}});
    }
  }
  return object;
}

// The back buffer, one texture in slots 0 and 1 and a shade table, for as
// long as it lives.
class DrawTarget {
 public:
  explicit DrawTarget(uint8_t (*texel)(int32_t offset)) {
    CreateBackBuffer();
    for (int32_t i = 0; i < 65536; ++i) {
      texture_[i] = texel(i);
      shades_[i] = static_cast<uint8_t>(i >> 3);
    }
    TextureSlot[0] = TextureSlot[1] = texture_.data();
    ShadeTable = shades_.data();
  }
  ~DrawTarget() {
    TextureSlot[0] = TextureSlot[1] = nullptr;
    ShadeTable = nullptr;
    ReleaseBackBuffer();
  }

 private:
  std::vector<uint8_t> texture_ = std::vector<uint8_t>(65536);
  std::vector<uint8_t> shades_ = std::vector<uint8_t>(65536);
};

// Loads the scene block; on failure the benchmark is skipped.
bool LoadScene(const std::vector<uint8_t>& bytes, Scene& scene, benchmark::State& state) {
  BytesSource source(bytes);
  std::string error;
  if (scene.Load(source, &error)) return true;
  state.SkipWithError(error.c_str());
  return false;
}

void BM_SceneFrame(benchmark::State& state) {
  const DrawTarget target([](int32_t i) { return static_cast<uint8_t>(i * 37 + (i >> 8)); });
  content::SceneRecord record;
  for (int32_t i = 0; i < ObjectCount; ++i) {
    record.objects.push_back(GridObject(8 + 104 * (i % 3), 2 + 50 * (i / 3)));
  }
  Scene scene;
  if (!LoadScene(content::WriteSceneBlock(record), scene, state)) return;

  int32_t time = 0;
  const int64_t allocationsBefore = Allocations.load();
  for (auto _ : state) {
    scene.Update(time++);
    scene.Draw();
    benchmark::ClobberMemory();
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(Allocations.load() - allocationsBefore) / static_cast<double>(state.iterations());
  state.counters["faces"] = static_cast<double>(ObjectCount * 2 * Rows * Columns);
  int64_t drawn = 0;
  for (int32_t i = 0; i < FrameBytes; ++i) drawn += BackBuffer[i] != 0;
  state.counters["pixels_covered"] = static_cast<double>(drawn);
}

BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMicrosecond);

// The show's second scene, frame after frame around its loop: some 3,100
// faces of every size and direction, about half of them turned away, in a
// depth order that changes with the camera.
void BM_OrbitSceneFrame(benchmark::State& state) {
  // Smooth, as the show's maps are: neighbouring texels pick nearby shades.
  const DrawTarget target([](int32_t i) { return static_cast<uint8_t>(((i >> 8) + (i & 0xFF)) >> 1); });
  Scene scene;
  if (!LoadScene(content::WriteSceneBlock(content::BuildOrbitScene()), scene, state)) return;

  int32_t time = 0;
  for (auto _ : state) {
    scene.Update(time);
    scene.Draw();
    benchmark::ClobberMemory();
    time = (time + 1) % (2 * content::OrbitLoopFrames);
  }
}

BENCHMARK(BM_OrbitSceneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
