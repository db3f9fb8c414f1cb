#include "effects/band_effects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "display/frame_buffer.h"
#include "effects/effect_fixtures.h"
#include "effects/effect_test.h"
#include "engine3d/sine_tables.h"

namespace {

using effect_fixtures::Pixel;

// Column 255 of a band texture is never shown, so 255 marks "not drawn".
constexpr uint8_t Background = 255;

// The blocks of a band context, made in code.
struct BandBlocks {
  std::vector<uint8_t> source = std::vector<uint8_t>(FrameBytes, 0);
  std::vector<uint8_t> shades = std::vector<uint8_t>(200 * 256, 0);
  std::vector<uint8_t> texture = std::vector<uint8_t>(512 * 256, 1);
  std::vector<uint8_t> relief = std::vector<uint8_t>(512 * 256, 0);
  std::vector<uint8_t> mix = std::vector<uint8_t>(65536, 0);

  BandContext Context() const { return {source.data(), shades.data(), texture.data(), relief.data(), mix.data()}; }
  // Each pixel shows the relief value of its cell: the shade of relief r is r
  // in every row and the mix table passes the shade through.
  void ShowRelief() {
    for (int32_t i = 0; i < 200 * 256; ++i) shades[i] = static_cast<uint8_t>(i);
    for (int32_t i = 0; i < 65536; ++i) mix[i] = static_cast<uint8_t>(i);
  }
  // The relief of every cell is its texture column.
  void ReliefIsColumn() {
    for (int32_t i = 0; i < 512 * 256; ++i) relief[i] = static_cast<uint8_t>(i);
  }
  // The relief of every cell is its texture row, modulo 256.
  void ReliefIsRow() {
    for (int32_t i = 0; i < 512 * 256; ++i) relief[i] = static_cast<uint8_t>(i >> 8);
  }
  // The mix table shows the colour and ignores the shade.
  void ShowColour() {
    for (int32_t i = 0; i < 65536; ++i) mix[i] = static_cast<uint8_t>(i >> 8);
  }
};

enum class Band { Textured, Glass };

void Draw(Band band, const BandBlocks& blocks, int32_t t) {
  if (band == Band::Textured) {
    DrawTexturedBand(blocks.Context(), t);
  } else {
    DrawGlassBand(blocks.Context(), t);
  }
}

class BandTest : public EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    std::memset(BackBuffer, Background, FrameBytes);
  }
};

struct RowCase {
  Band band;
  int32_t t;
  int32_t y;
  int32_t width;
  int32_t textureRow;
  int32_t firstColumn;
  int32_t step;
};

const RowCase RowCases[] = {
    {Band::Textured, 0, 0, 214, 128, 53, 306},
    {Band::Textured, 0, 100, 241, 208, 39, 271},
    {Band::Textured, 100, 0, 241, 420, 39, 271},
    // The glass band swings by xoff: 32 in row 0 and 31 in row 100 at t = 0.
    {Band::Glass, 0, 0, 214, 128, 85, 306},
    {Band::Glass, 0, 100, 241, 208, 70, 271},
    {Band::Glass, 100, 0, 241, 420, 70, 271},
};

TEST_F(BandTest, RowCoversItsWidthFromItsFirstColumnSqueezingTheTexture) {
  for (const RowCase& c : RowCases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " row " << c.y);
    BandBlocks blocks;
    blocks.ReliefIsColumn();
    if (c.band == Band::Textured) {
      blocks.ShowRelief();
    } else {
      // The backdrop byte at index i is i - 100: seen through relief u at
      // column xoff + 100 + u it shows xoff + u.
      for (int32_t i = 0; i < FrameBytes; ++i) blocks.source[i] = static_cast<uint8_t>(i - 100);
      blocks.ShowColour();
    }
    const int32_t offset = c.band == Band::Glass ? c.firstColumn - 32 - ((256 - c.width) >> 1) : 0;
    std::memset(BackBuffer, Background, FrameBytes);
    Draw(c.band, blocks, c.t);
    for (int32_t x = 0; x < ScreenWidth; ++x) {
      const int32_t k = x - c.firstColumn;
      if (k < 0 || k >= c.width) {
        ASSERT_EQ(Pixel(x, c.y), Background) << "column " << x;
      } else {
        const int32_t u = (k * c.step >> 8) & 255;
        const int32_t shown = c.band == Band::Textured ? u : (c.y * 320 + offset + u) & 255;
        ASSERT_EQ(Pixel(x, c.y), shown) << "column " << x;
      }
    }
    // The truncated step stops short of the texture's last column.
    const int32_t lastU = (c.width - 1) * c.step >> 8;
    EXPECT_TRUE(lastU == 253 || lastU == 254) << lastU;
  }
}

TEST_F(BandTest, TransparentCellsAnywhereInARowKeepTheBackground) {
  for (const RowCase& c : RowCases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " row " << c.y);
    BandBlocks blocks;
    std::fill(blocks.mix.begin(), blocks.mix.end(), 7);
    // Every third texture column is transparent, the last ones of a row too;
    // the opaque ones take every value 1 ... 255, 128 and over among them.
    for (int32_t i = 0; i < 512 * 256; ++i) {
      blocks.texture[i] = static_cast<uint8_t>(i % 256 % 3 == 0 ? 0 : i * 37 % 255 + 1);
    }
    std::memset(BackBuffer, Background, FrameBytes);
    Draw(c.band, blocks, c.t);
    for (int32_t k = 0; k < c.width; ++k) {
      const int32_t u = k * c.step >> 8;
      ASSERT_EQ(Pixel(c.firstColumn + k, c.y), u % 3 == 0 ? Background : 7) << "pixel " << k;
    }
  }
}

TEST_F(BandTest, GlassShadesEveryReliefValueByItsRowsShade) {
  for (const RowCase& c : RowCases) {
    if (c.band != Band::Glass) continue;
    SCOPED_TRACE(testing::Message() << "t " << c.t << " row " << c.y);
    BandBlocks blocks;
    blocks.ReliefIsColumn();
    for (int32_t i = 0; i < 200 * 256; ++i) blocks.shades[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
    for (int32_t i = 0; i < 65536; ++i) blocks.mix[i] = static_cast<uint8_t>(i);
    Draw(c.band, blocks, c.t);
    for (int32_t k = 0; k < c.width; ++k) {
      const int32_t u = k * c.step >> 8;
      ASSERT_EQ(Pixel(c.firstColumn + k, c.y), (u * 7 + c.y) & 255) << "pixel " << k;
    }
  }
}

TEST_F(BandTest, RowShowsItsTextureRow) {
  for (const RowCase& c : RowCases) {
    SCOPED_TRACE(testing::Message() << "t " << c.t << " row " << c.y);
    BandBlocks blocks;
    blocks.ReliefIsRow();
    blocks.ShowRelief();
    // Only the expected texture row is opaque.
    std::fill(blocks.texture.begin(), blocks.texture.end(), 0);
    std::fill(blocks.texture.begin() + c.textureRow * 256, blocks.texture.begin() + (c.textureRow + 1) * 256, 1);
    std::memset(BackBuffer, Background, FrameBytes);
    Draw(c.band, blocks, c.t);
    for (int32_t k = 0; k < c.width; ++k) {
      ASSERT_EQ(Pixel(c.firstColumn + k, c.y), c.textureRow & 255) << "pixel " << k;
    }
  }
}

TEST_F(BandTest, TexturedColourComesFromTheRowsColourAndShadeTables) {
  BandBlocks blocks;
  std::fill(blocks.texture.begin(), blocks.texture.end(), 5);
  std::fill(blocks.relief.begin(), blocks.relief.end(), 9);
  std::fill(blocks.source.begin(), blocks.source.end(), 0xF0);
  std::fill(blocks.mix.begin(), blocks.mix.end(), 0xF1);
  for (int32_t y = 0; y < 200; ++y) {
    blocks.source[256 * y + 5] = static_cast<uint8_t>(y);      // colour of texture value 5 in row y
    blocks.shades[256 * y + 9] = static_cast<uint8_t>(y % 7);  // shade of relief 9 in row y
  }
  for (int32_t colour = 0; colour < 200; ++colour) {
    blocks.mix[colour * 256 + colour % 7] = static_cast<uint8_t>(colour + 1);
  }
  DrawTexturedBand(blocks.Context(), 0);
  EXPECT_EQ(Pixel(53, 0), 1);
  EXPECT_EQ(Pixel(39 + 120, 100), 101);
}

TEST_F(BandTest, GlassShadesTheBackdropByTheRowsShadeTable) {
  BandBlocks blocks;
  std::fill(blocks.relief.begin(), blocks.relief.end(), 3);
  std::fill(blocks.source.begin(), blocks.source.end(), 0xF0);
  blocks.source[0 * 320 + 32 + 100 + 3] = 40;    // row 0 at t = 0: xoff 32
  blocks.source[100 * 320 + 31 + 100 + 3] = 41;  // row 100 at t = 0: xoff 31
  blocks.shades[256 * 0 + 3] = 6;
  blocks.shades[256 * 100 + 3] = 8;
  std::fill(blocks.mix.begin(), blocks.mix.end(), 0xF1);
  blocks.mix[40 * 256 + 6] = 77;
  blocks.mix[41 * 256 + 8] = 78;
  DrawGlassBand(blocks.Context(), 0);
  EXPECT_EQ(Pixel(85, 0), 77);
  EXPECT_EQ(Pixel(85 + 213, 0), 77);
  EXPECT_EQ(Pixel(70, 100), 78);
}

TEST_F(BandTest, TransparentCellsKeepTheBackground) {
  for (const Band band : {Band::Textured, Band::Glass}) {
    SCOPED_TRACE(band == Band::Textured ? "textured" : "glass");
    BandBlocks blocks;
    std::fill(blocks.mix.begin(), blocks.mix.end(), 7);
    // Texture column 100 is transparent in every row.
    for (int32_t v = 0; v < 512; ++v) blocks.texture[v * 256 + 100] = 0;
    std::memset(BackBuffer, Background, FrameBytes);
    Draw(band, blocks, 0);
    // Row 0 at t = 0: step 306, so pixels 84 (u = 100.3) and 85 (u = 101.6).
    const int32_t firstColumn = band == Band::Textured ? 53 : 85;
    EXPECT_EQ(Pixel(firstColumn + 83, 0), 7);
    EXPECT_EQ(Pixel(firstColumn + 84, 0), Background);
    EXPECT_EQ(Pixel(firstColumn + 85, 0), 7);

    // An all-transparent texture draws nothing.
    std::fill(blocks.texture.begin(), blocks.texture.end(), 0);
    std::memset(BackBuffer, Background, FrameBytes);
    Draw(band, blocks, 0);
    for (int32_t i = 0; i < FrameBytes; ++i) ASSERT_EQ(BackBuffer[i], Background) << i;
  }
}

TEST_F(BandTest, TextureColumn255IsNeverShown) {
  BandBlocks blocks;
  std::fill(blocks.texture.begin(), blocks.texture.end(), 0);
  for (int32_t v = 0; v < 512; ++v) blocks.texture[v * 256 + 255] = 1;
  std::fill(blocks.mix.begin(), blocks.mix.end(), 7);
  for (const Band band : {Band::Textured, Band::Glass}) {
    for (const int32_t t : {0, 100, 135, 200, 517, 1000}) {
      Draw(band, blocks, t);
    }
  }
  for (int32_t i = 0; i < FrameBytes; ++i) ASSERT_EQ(BackBuffer[i], Background) << i;
}

// Points the row table into the middle of a larger array, so that any write
// before row 0 or after row 199 lands in a guard that the test can read.
class GuardedBandTest : public BandTest {
 protected:
  static constexpr int32_t Guard = 1024;
  static constexpr uint8_t GuardValue = 0xA5;

  void SetUp() override {
    BandTest::SetUp();
    std::fill(storage.begin(), storage.end(), GuardValue);
    std::memset(storage.data() + Guard, Background, FrameBytes);
    for (int32_t y = 0; y < ScreenHeight; ++y) RowTable[y] = storage.data() + Guard + 320 * y;
  }
  bool GuardsIntact() const {
    for (int32_t i = 0; i < Guard; ++i) {
      if (storage[i] != GuardValue || storage[Guard + FrameBytes + i] != GuardValue) return false;
    }
    return true;
  }

  std::vector<uint8_t> storage = std::vector<uint8_t>(FrameBytes + 2 * Guard);
};

TEST_F(GuardedBandTest, GlassBandSpillsIntoNeighbouringRowsButNotPastTheBuffer) {
  BandBlocks blocks;
  blocks.ReliefIsColumn();
  blocks.ShowRelief();
  for (int32_t i = 0; i < 65536; ++i) blocks.mix[i] = static_cast<uint8_t>(i);
  // t = 200, row 0: width 251, step 261, first column -23: pixels 0 ... 22 fall before the buffer.
  DrawGlassBand(blocks.Context(), 200);
  for (int32_t x = 0; x < 251 - 23; ++x) {
    ASSERT_EQ(Pixel(x, 0), ((x + 23) * 261 >> 8) & 255) << "column " << x;
  }
  // t = 0, row 199: width 251, step 261, first column -22: the first 22 pixels
  // land at the end of row 198.
  DrawGlassBand(blocks.Context(), 0);
  for (int32_t k = 0; k < 22; ++k) {
    ASSERT_EQ(Pixel(320 - 22 + k, 198), (k * 261 >> 8) & 255) << "pixel " << k;
  }
  EXPECT_EQ(Pixel(0, 199), (22 * 261 >> 8) & 255);
  // t = 135, row 199: width 230, first column 97: the last 7 pixels fall past the buffer.
  DrawGlassBand(blocks.Context(), 135);
  EXPECT_EQ(Pixel(319, 199), ((319 - 97) * 284 >> 8) & 255);
  EXPECT_TRUE(GuardsIntact());
}

TEST_F(BandTest, GlassBackdropPastThePicturesEndReadsAsColourZero) {
  BandBlocks blocks;
  // The picture is followed by bytes of colour 7, as the next block might be.
  blocks.source.assign(FrameBytes + 100, 7);
  for (int32_t i = 0; i < 65536; ++i) blocks.mix[i] = static_cast<uint8_t>((i >> 8) + 1);
  // t = 135: row 199 swings by xoff 52, so relief r reads backdrop index
  // 63,680 + 152 + r; relief 255 reads 64,087, past the end.
  std::fill(blocks.relief.begin(), blocks.relief.end(), 255);
  DrawGlassBand(blocks.Context(), 135);
  EXPECT_EQ(Pixel(97, 199), 1);
  EXPECT_EQ(Pixel(200, 199), 1);
  EXPECT_EQ(Pixel(200, 198), 8);  // row 198 reads at most index 63,779
  // Relief 167 reads 63,999, the last byte; relief 168 the first byte past it.
  for (const auto& [relief, expected] : {std::pair{167, 8}, std::pair{168, 1}}) {
    std::fill(blocks.relief.begin(), blocks.relief.end(), relief);
    std::memset(BackBuffer, Background, FrameBytes);
    DrawGlassBand(blocks.Context(), 135);
    EXPECT_EQ(Pixel(150, 199), expected) << "relief " << relief;
  }
}

}  // namespace
