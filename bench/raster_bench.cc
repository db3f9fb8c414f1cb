// Fill rate of the two face kinds on right triangles of about 100, 1,000 and
// 10,000 pixels (legs of 14, 45 and 141 pixels), counted in pixels drawn.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "display/frame_buffer.h"
#include "display/texture_slots.h"
#include "engine3d/geometry.h"

namespace {

// Holds the maps and corners of one test triangle. The global slots and linked faces point into
// it, so it must outlive the faces, and only one may exist at a time.
struct FaceBench {
  std::vector<uint8_t> texture = std::vector<uint8_t>(65536);
  std::vector<uint8_t> shades = std::vector<uint8_t>(65536);
  Vertex vertices[3];
  Normal normals[3];

  explicit FaceBench(int32_t leg) {
    CreateBackBuffer();
    for (int32_t i = 0; i < 65536; ++i) {
      texture[i] = static_cast<uint8_t>(i * 37 + (i >> 8));
      shades[i] = static_cast<uint8_t>(i >> 3);
    }
    TextureSlot[0] = TextureSlot[1] = TextureSlot[2] = texture.data();
    ShadeTable = shades.data();
    // The right angle is at the lower left, and the area is about leg * leg / 2: 98, 1,012 and
    // 9,940 pixels. The longest leg ends at (161, 161), still inside the screen.
    const int32_t screen[3][2] = {{20, 20}, {20, 20 + leg}, {20 + leg, 20 + leg}};
    const int32_t uv[3][2] = {{3, 5}, {10, 250}, {240, 200}};
    for (int i = 0; i < 3; ++i) {
      // Horizontal positions and map coordinates carry 16 fraction bits, while screenY is a whole
      // row.
      vertices[i].screenX = screen[i][0] << 16;
      vertices[i].screenY = screen[i][1];
      vertices[i].u = uv[i][0] << 16;
      vertices[i].v = uv[i][1] << 16;
      normals[i].envU = (40 + 60 * i) << 16;
      normals[i].envV = (200 - 50 * i) << 16;
    }
  }
  ~FaceBench() {
    // This body runs before the vectors are destroyed, so the globals never point at freed maps.
    TextureSlot[0] = TextureSlot[1] = TextureSlot[2] = nullptr;
    ShadeTable = nullptr;
    ReleaseBackBuffer();
  }
  void Link(Face& face) {
    for (int i = 0; i < 3; ++i) {
      face.vertex[i] = &vertices[i];
      face.normal[i] = &normals[i];
    }
  }
  // Pixels one draw of the face writes: drawn with textures and shades of 1
  // into a cleared frame.
  static int64_t PixelsOf(const Face& face) {
    const std::vector<uint8_t> ones(65536, 1);
    const uint8_t* slots[3] = {TextureSlot[0], TextureSlot[1], TextureSlot[2]};
    const uint8_t* shades = ShadeTable;
    // With all maps holding 1, every lookup gives 1 whatever its index, so the sum over the
    // cleared frame is the pixel count. A pixel written twice still counts once.
    TextureSlot[0] = TextureSlot[1] = TextureSlot[2] = ShadeTable = ones.data();
    std::memset(BackBuffer, 0, FrameBytes);
    face.Draw();
    int64_t pixels = 0;
    for (int32_t i = 0; i < FrameBytes; ++i) pixels += BackBuffer[i];
    // Restores the real maps before ones is freed, so the timed draws read varied data.
    for (int s = 0; s < 3; ++s) TextureSlot[s] = slots[s];
    ShadeTable = shades;
    return pixels;
  }
};

template <typename Kind>
void BM_FaceFill(benchmark::State& state) {
  FaceBench bench(static_cast<int32_t>(state.range(0)));
  Kind face;
  bench.Link(face);
  // The count needs linked corners and is taken once, outside the timing, since each draw covers
  // the same pixels.
  const int64_t pixels = FaceBench::PixelsOf(face);
  for (auto _ : state) {
    face.Draw();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * pixels);
  state.counters["pixels"] = static_cast<double>(pixels);
}

BENCHMARK(BM_FaceFill<TexturedFace>)->Arg(14)->Arg(45)->Arg(141);
BENCHMARK(BM_FaceFill<EnvTexturedFace>)->Arg(14)->Arg(45)->Arg(141);

}  // namespace
