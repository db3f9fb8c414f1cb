/*
 * Sets a line of text with FreeType and turns it into a coverage mask, and grows or softens such
 * masks. RenderText works in two passes: it first renders every glyph and records its place
 * relative to the pen, then sizes the mask to the ink found and adds the glyphs into it. Dilate
 * and Blur return masks of the same size as their input, so room for the spread has to come from
 * the margin.
 */
#include "content/paint/text_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

namespace content {

std::string FontFile(Typeface face) {
  const std::string folder = "/usr/share/fonts/truetype/dejavu/";
  switch (face) {
    case Typeface::SerifBold: return folder + "DejaVuSerif-Bold.ttf";
    case Typeface::SansBold: return folder + "DejaVuSans-Bold.ttf";
    case Typeface::SansCondensedBold: return folder + "DejaVuSansCondensed-Bold.ttf";
    case Typeface::SansBook: break;
  }
  return folder + "DejaVuSans.ttf";
}

namespace {

struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

}  // namespace

Mask RenderText(Typeface typeface, int pixelHeight, std::string_view text, int tracking, int margin,
                double horizontalScale) {
  const std::string file = FontFile(typeface);
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) throw std::runtime_error("FreeType cannot start");
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), file.c_str(), 0, &rawFace) != 0) {
    throw std::runtime_error(file + ": cannot read the font (install fonts-dejavu-core)");
  }
  // Declared after the library, so it is released first; FT_Done_FreeType also destroys the faces
  // that belong to the library.
  std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
  // A width of 0 means the same as the height.
  FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelHeight));
  // 16.16 fixed point, where 65536 is 1.0: a scale of 0.5 becomes 32768. Only x is scaled.
  FT_Matrix squeeze{static_cast<FT_Fixed>(std::lround(horizontalScale * 65536)), 0, 0, 65536};
  FT_Set_Transform(face.get(), &squeeze, nullptr);

  struct Placed {
    int x, y, w, h;
    std::vector<uint8_t> pixels;
  };
  std::vector<Placed> glyphs;
  int penX = 0;
  // Inverted limits that any ink replaces; if they are still inverted after the loop, nothing was
  // drawn.
  int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);
  FT_UInt previous = 0;
  for (char c : text) {
    // Without the cast a char above 127 could be negative and turn into a huge character code.
    const FT_UInt index = FT_Get_Char_Index(face.get(), static_cast<unsigned char>(c));
    if (previous != 0 && FT_HAS_KERNING(face.get())) {
      FT_Vector kern;
      FT_Get_Kerning(face.get(), previous, index, FT_KERNING_DEFAULT, &kern);
      // Kerning and advances come in 1/64 pixel, so the shift by 6 gives whole pixels.
      penX += static_cast<int>(kern.x >> 6);
    }
    previous = index;
    // A glyph that fails to load is left out and the pen does not move.
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    // Places count from the baseline with y downwards, while FreeType's bitmap_top counts upwards,
    // hence the minus sign.
    Placed placed{penX + slot->bitmap_left,
                  -slot->bitmap_top,
                  static_cast<int>(slot->bitmap.width),
                  static_cast<int>(slot->bitmap.rows),
                  {}};
    for (int row = 0; row < placed.h; ++row) {
      // Bitmap rows may be padded, so they are copied one by one at `pitch`. The copy is needed
      // because the next load reuses the glyph slot.
      const uint8_t* line = slot->bitmap.buffer + row * slot->bitmap.pitch;
      placed.pixels.insert(placed.pixels.end(), line, line + placed.w);
    }
    // A space has no bitmap: it moves the pen but must not widen the ink box.
    if (placed.w > 0 && placed.h > 0) {
      minX = std::min(minX, placed.x);
      minY = std::min(minY, placed.y);
      maxX = std::max(maxX, placed.x + placed.w);
      maxY = std::max(maxY, placed.y + placed.h);
    }
    penX += static_cast<int>(slot->advance.x >> 6) + tracking;
    glyphs.push_back(std::move(placed));
  }
  // Empty or blank text still gives a mask of at least one pixel.
  if (maxX < minX) return Mask(2 * margin + 1, 2 * margin + 1);
  Mask mask(maxX - minX + 2 * margin, maxY - minY + 2 * margin);
  for (const Placed& g : glyphs) {
    for (int row = 0; row < g.h; ++row) {
      for (int col = 0; col < g.w; ++col) {
        float& a = mask.Cell(g.x - minX + margin + col, g.y - minY + margin + row);
        // Where glyphs overlap their coverage adds up, limited to full.
        a = std::min(1.0f, a + g.pixels[row * g.w + col] / 255.0f);
      }
    }
  }
  return mask;
}

Mask RenderScreenText(Typeface face, int pixelHeight, std::string_view text, float pixelAspect, int tracking) {
  // A height of 24 with an aspect of 1.2 is set at 20 pixels per em and stretched by 1.2 in x,
  // which restores the width of size 24.
  return RenderText(face, static_cast<int>(std::lround(pixelHeight / pixelAspect)), text, tracking, 0, pixelAspect);
}

Mask Dilate(const Mask& mask, int radius) {
  Mask out(mask.width, mask.height);
  for (int y = 0; y < mask.height; ++y) {
    for (int x = 0; x < mask.width; ++x) {
      float best = 0;
      for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
          const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
          if (d > radius + 0.5f) continue;
          // The brush has a soft rim: with radius 2 the weight is 1 up to distance 1.5, 0.5 at 2
          // and 0 at 2.5.
          const float edge = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
          best = std::max(best, mask.At(x + dx, y + dy) * edge);
        }
      }
      out.Cell(x, y) = best;
    }
  }
  return out;
}

// Each pass blurs rows from a into b, then columns from b back into a, so the result always ends
// in a. Pixels outside count as 0, so ink near the edge fades. With radius 1 a lone pixel spreads
// along a row as 1/3, 1/3, 1/3 and after the second pass as 1/9, 2/9, 3/9, 2/9, 1/9.
Mask Blur(const Mask& mask, int radius) {
  Mask a = mask, b(mask.width, mask.height);
  const float norm = 1.0f / (2 * radius + 1);
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        float sum = 0;
        for (int d = -radius; d <= radius; ++d) sum += a.At(x + d, y);
        b.Cell(x, y) = sum * norm;
      }
    }
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        float sum = 0;
        for (int d = -radius; d <= radius; ++d) sum += b.At(x, y + d);
        a.Cell(x, y) = sum * norm;
      }
    }
  }
  return a;
}

}  // namespace content
