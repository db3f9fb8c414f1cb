/*
 * Draws one small triangle through two kinds of face and compares whole frames, or one row, with
 * pixels worked out by hand; the environment mapping is also checked on its own as a plain
 * calculation. Both faces are wired to the same vertices and normals, so the drawing tests differ
 * mainly in what they load into the global texture slots and the shade table. Those globals point
 * into vectors owned by the fixture, so they are set before drawing and cleared when the test
 * ends.
 */
#include "engine3d/face_draw.h"

#include <gtest/gtest.h>

#include "display/texture_slots.h"
#include "raster/raster_fixture.h"
#include "support/case_names.h"

namespace {

struct EnvironmentCase {
  const char* name;
  int32_t x, y;  // screen position
  int32_t eu, ev;
};

class EnvironmentCoordinatesTest : public testing::TestWithParam<EnvironmentCase> {};

// The normal stays at 0x7F8000, which is 127.5 in 16.16, so only the screen position moves the
// result. At x = 0 the point is 160 pixels left of the centre, so eu falls by 160 / 8 = 20 texels:
// 0x7F8000 - 0x140000 = 0x6B8000. At y = 0 ev falls by 12.5 texels, so the fraction must survive.
TEST_P(EnvironmentCoordinatesTest, SlideOneTexelPerEightPixelsFromTheCentre) {
  Vertex vertex;
  vertex.screenX = Fixed(GetParam().x);
  vertex.screenY = GetParam().y;
  Normal normal;
  normal.envU = normal.envV = 0x7F8000;
  const EnvironmentPoint point = EnvironmentCoordinates(vertex, normal);
  EXPECT_EQ(point.eu, GetParam().eu);
  EXPECT_EQ(point.ev, GetParam().ev);
}

INSTANTIATE_TEST_SUITE_P(Points, EnvironmentCoordinatesTest,
                         testing::Values(EnvironmentCase{"TheCentre", 160, 100, 0x7F8000, 0x7F8000},
                                         EnvironmentCase{"TheTopLeftCorner", 0, 0, 0x6B8000, 0x730000},
                                         EnvironmentCase{"LeftOfAndBelowTheScreen", -8, 300, 0x6B8000 - 0x10000,
                                                         0x7F8000 + 25 * 0x10000}),
                         CaseName());

// The first example face: screen (10, 10), (10, 20), (20, 20), texture
// coordinates (0, 0), (0, 100), (100, 100), normals facing the viewer.
class FaceDrawTest : public RasterFixture {
 protected:
  void SetUp() override {
    RasterFixture::SetUp();
    const int32_t screen[3][2] = {{10, 10}, {10, 20}, {20, 20}};
    const int32_t uv[3][2] = {{0, 0}, {0, 100}, {100, 100}};
    for (int i = 0; i < 3; ++i) {
      vertices_[i].screenX = Fixed(screen[i][0]);
      vertices_[i].screenY = screen[i][1];
      vertices_[i].u = Fixed(uv[i][0]);
      vertices_[i].v = Fixed(uv[i][1]);
      normals_[i].envU = normals_[i].envV = 0x7F8000;
    }
    for (Face* face : {static_cast<Face*>(&env_), static_cast<Face*>(&textured_)}) {
      for (int i = 0; i < 3; ++i) {
        face->vertex[i] = &vertices_[i];
        face->normal[i] = &normals_[i];
      }
    }
  }
  void TearDown() override {
    // The globals would otherwise keep pointing into vectors that die with the fixture. The test
    // that expects nothing to be drawn also relies on slot 2 being null.
    TextureSlot[0] = TextureSlot[1] = TextureSlot[2] = nullptr;
    ShadeTable = nullptr;
    RasterFixture::TearDown();
  }

  std::array<Vertex, 3> vertices_;
  std::array<Normal, 3> normals_;
  EnvTexturedFace env_;
  TexturedFace textured_;
  std::vector<uint8_t> slot0_ = std::vector<uint8_t>(65536), slot1_ = std::vector<uint8_t>(65536),
                       slot2_ = std::vector<uint8_t>(65536), shades_ = std::vector<uint8_t>(65536);
};

TEST_F(FaceDrawTest, EnvironmentFaceShadesTheSurfaceTexelByTheEnvironmentTexel) {
  std::fill(slot1_.begin(), slot1_.end(), 5);
  std::fill(slot0_.begin(), slot0_.end(), 200);
  // The table is indexed by surface texel * 256 + environment texel: 5 * 256 + 200 = 1480. The
  // other entries stay 0, so swapped operands would not give 77.
  shades_[1480] = 77;
  TextureSlot[0] = slot0_.data();
  TextureSlot[1] = slot1_.data();
  ShadeTable = shades_.data();
  env_.Draw();
  const auto span = [](int32_t y) { return std::pair{10, y}; };
  EXPECT_EQ(Frame(), Expected(10, 20, span, [](int32_t, int32_t) { return uint8_t(77); }));
}

TEST_F(FaceDrawTest, EnvironmentFaceWalksTheSurfaceByTheReciprocalRule) {
  for (int32_t o = 0; o < 65536; ++o) slot1_[o] = static_cast<uint8_t>(o & 0xFF);  // the column
  for (int32_t s = 0; s < 256; ++s) shades_[256 * s] = static_cast<uint8_t>(s);
  TextureSlot[0] = slot0_.data();  // all 0: the light level leaves the colour as it is
  TextureSlot[1] = slot1_.data();
  ShadeTable = shades_.data();
  env_.Draw();
  // On row 20, u runs from 0 to 100 over ten pixels. The step comes out just below 10, so after
  // the first pixel the values truncate to one less than the multiple of ten: 9, 19, up to 99.
  EXPECT_EQ(Row(20, 10, 20), (std::vector<uint8_t>{0, 9, 19, 29, 39, 49, 59, 69, 79, 89, 99}));
}

TEST_F(FaceDrawTest, TexturedFaceShowsTheTexelOfSlotTwo) {
  // Offset o holds column o & 0xFF and row o >> 8. Pixel (12, 15) has u = 20 and v = 50, so it
  // should show 20 ^ 50 = 38.
  for (int32_t o = 0; o < 65536; ++o) slot2_[o] = static_cast<uint8_t>((o & 0xFF) ^ (o >> 8));
  TextureSlot[2] = slot2_.data();
  textured_.Draw();
  const auto span = [](int32_t y) { return std::pair{10, y}; };
  EXPECT_EQ(Frame(),
            Expected(10, 20, span, [](int32_t x, int32_t y) { return uint8_t((10 * (x - 10)) ^ (10 * (y - 10))); }));
}

TEST_F(FaceDrawTest, TexturedFaceWithoutATextureInSlotTwoDrawsNothing) {
  TextureSlot[0] = slot0_.data();
  TextureSlot[1] = slot1_.data();
  textured_.Draw();
  EXPECT_EQ(Frame(), Blank());
}

TEST_F(FaceDrawTest, AttributeDoesNotChangeThePixels) {
  for (int32_t o = 0; o < 65536; ++o) {
    slot0_[o] = static_cast<uint8_t>(o * 7);
    slot1_[o] = static_cast<uint8_t>(o >> 3);
    slot2_[o] = static_cast<uint8_t>(o * 13);
    shades_[o] = static_cast<uint8_t>(o * 31 + 1);
  }
  TextureSlot[0] = slot0_.data();
  TextureSlot[1] = slot1_.data();
  TextureSlot[2] = slot2_.data();
  ShadeTable = shades_.data();
  for (Face* face : {static_cast<Face*>(&env_), static_cast<Face*>(&textured_)}) {
    // Both draws write to the same buffer, so each starts from the plain background; otherwise the
    // second could pass on pixels left by the first.
    std::memset(BackBuffer, Background, FrameBytes);
    face->attribute = 0;
    face->Draw();
    const std::vector<uint8_t> plain = Frame();
    std::memset(BackBuffer, Background, FrameBytes);
    face->attribute = 31;
    face->Draw();
    EXPECT_EQ(Frame(), plain);
    // Two blank frames would be equal as well, so this proves that something was drawn.
    EXPECT_NE(plain, Blank());
  }
}

TEST_F(FaceDrawTest, DrawLeavesTheFaceAndItsLinksAlone) {
  TextureSlot[0] = slot0_.data();
  TextureSlot[1] = slot1_.data();
  ShadeTable = shades_.data();
  Face* const sentinel = &textured_;
  env_.next = sentinel;
  env_.depthKey = 1234;
  const std::array<Vertex, 3> before = vertices_;
  env_.Draw();
  EXPECT_EQ(env_.next, sentinel);
  EXPECT_EQ(env_.depthKey, 1234);
  EXPECT_EQ(std::memcmp(before.data(), vertices_.data(), sizeof before), 0);
}

}  // namespace
