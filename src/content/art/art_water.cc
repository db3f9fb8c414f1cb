/*
 * Paints a tiling floor of light, a title picture, four captioned panels and a strip of two small
 * sprites, all reduced to one palette. Pictures with uncovered parts go through Overlay: a painter
 * draws in linear colour, marks which pixels are covered, and Dither turns the result into palette
 * indices. MakeWaterArt makes one matcher from the palette it stores as P1 and hands it to each
 * painter, so the indices and the stored colours agree.
 */
#include "content/art/art_water.h"

#include <cmath>
#include <string>

#include "content/art/art_kit.h"
#include "content/paint/canvas.h"
#include "content/paint/dither.h"
#include "content/paint/noise.h"
#include "content/paint/palette.h"

namespace content {

namespace {

Palette SeaGlassPalette() {
  Palette p;
  // The five ramps take 96 + 3 * 40 + 36 = 252 entries. A new or longer ramp has only four more
  // before a 256-entry palette is full.
  p.AddRamp(96, {{0, FromSrgb8(4, 18, 30)},
                 {0.45f, FromSrgb8(22, 92, 104)},
                 {0.8f, FromSrgb8(90, 190, 165)},
                 {1, FromSrgb8(215, 255, 240)}});
  p.AddRamp(40, {{0, FromSrgb8(40, 48, 60)}, {0.6f, FromSrgb8(226, 222, 206)}, {1, FromSrgb8(255, 255, 252)}});
  p.AddRamp(40, {{0, FromSrgb8(40, 8, 10)}, {0.5f, FromSrgb8(236, 104, 76)}, {1, FromSrgb8(255, 226, 150)}});
  p.AddRamp(40, {{0, FromSrgb8(2, 3, 8)}, {0.5f, FromSrgb8(14, 26, 58)}, {1, FromSrgb8(92, 112, 156)}});
  p.AddRamp(36, {{0, FromSrgb8(10, 6, 20)}, {0.5f, FromSrgb8(84, 56, 132)}, {1, FromSrgb8(200, 180, 240)}});
  return p;
}

const LinearRgb Ivory = FromSrgb8(246, 240, 222);
const LinearRgb Aqua = FromSrgb8(150, 236, 214);
const LinearRgb Coral = FromSrgb8(240, 112, 82);
const LinearRgb Gold = FromSrgb8(250, 210, 130);
const LinearRgb Navy = FromSrgb8(10, 18, 40);

// Caustics: the bright net that light makes on a shallow floor, two scales
// of it over a slow swell of colour.
LinearRgb Caustics(int x, int y) {
  // Dividing by the picture's own size makes u and v run once from 0 to 1, the span over which the
  // tiling noise repeats, so the left and right edges meet.
  const float u = x / 256.0f, v = y / 256.0f;
  const CellDistance big = TileCells(u, v, 6, 71);
  const CellDistance small = TileCells(u + 0.13f, v + 0.41f, 11, 72);
  // The gap between the second nearest and the nearest point is 0 on the border between two cells,
  // so the light gathers there. Cubing thins the lines: a gap of 0.175 gives 0.5 before the cube
  // and 0.125 after it.
  const float net = std::pow(1.0f - Smoothstep(0.0f, 0.35f, big.second - big.nearest), 3.0f) +
                    0.6f * std::pow(1.0f - Smoothstep(0.0f, 0.3f, small.second - small.nearest), 3.0f);
  const float swell = 0.5f + 0.5f * TileFbm(u, v, 3, 4, 0.5f, 73);
  const LinearRgb deep = Mix(FromSrgb8(8, 44, 62), FromSrgb8(18, 92, 100), swell);
  // A line of the big net alone reaches 0.75. Where both nets cross, 0.75 * 1.6 = 1.2 is clamped
  // to full light.
  return Mix(deep, FromSrgb8(190, 255, 235), Clamp01(0.75f * net));
}

// A picture and its coverage map, both w x h and row by row. Painting does not touch the map, so
// whatever is painted must also be marked, or lie inside an area that is.
struct Overlay {
  Overlay(int w, int h) : image(w, h), opaque(static_cast<size_t>(w) * h, 0) {}
  ColourImage image;
  std::vector<uint8_t> opaque;

  // Text with a dark outline and a soft drop shadow; the fill may vary.
  void Lettering(const Mask& text, int left, int top, const ColourAt& fill, int outline) {
    // The shadow goes down first, then the rim, then the text, each over the last. With an outline
    // of 3 the shadow reaches from 2 pixels left of the text to 6 right of it, and the rim hides
    // all but its right and lower parts. The text needs no mark of its own, since the rim was
    // grown from it.
    const Mask rim = Dilate(text, outline);
    Mask shadow = Dilate(text, outline + 1);
    PaintMask(image, shadow, left + 2, top + 2, Navy);
    MarkOpaque(opaque, image.width, image.height, shadow, left + 2, top + 2);
    PaintMask(image, rim, left, top, Navy);
    MarkOpaque(opaque, image.width, image.height, rim, left, top);
    PaintMask(image, text, left, top, fill);
  }

  std::vector<uint8_t> Dither(const PaletteMatcher& matcher) const {
    return DitherImage(image, matcher, DitherWrap::None, 0.6f, &opaque);
  }
};

ColourAt VerticalGradient(LinearRgb top, LinearRgb bottom, int y0, int y1) {
  // The colours and rows are captured by value, because the returned function outlives this call.
  // y0 and y1 must differ; rows outside them take the end colours. From 130 to 180, row 155 is an
  // even mix.
  return [=](int, int y) { return Mix(top, bottom, Clamp01(static_cast<float>(y - y0) / (y1 - y0))); };
}

std::vector<uint8_t> TitlePicture(const PaletteMatcher& matcher) {
  Overlay o(320, 200);
  const Mask title = RenderScreenText(Typeface::SerifBold, 46, ShowTitle, Mode13hAspect, 1);
  // The wave and the subtitle are placed from the title's height, so a change of type size moves
  // all three together.
  const int left = (320 - title.width) / 2, top = 58;
  o.Lettering(title, left, top, VerticalGradient(Ivory, Aqua, top, top + title.height), 3);
  // A coral wave under the title.
  Mask wave(240, 12);
  for (int x = 0; x < 240; ++x) {
    // The centre swings between 2.5 and 9.5 and the stroke reaches 1.6 to either side, which just
    // fits the 12 rows. A larger swing would be cut off.
    const float centre = 6 + 3.5f * std::sin(x * 0.105f);
    for (int y = 0; y < 12; ++y) wave.Cell(x, y) = Clamp01(1.6f - std::fabs(y + 0.5f - centre));
  }
  o.Lettering(
      wave, 40, top + title.height + 8, [](int, int) { return Coral; }, 2);
  const Mask subtitle = RenderScreenText(Typeface::SansBold, 13, "A SHOW IN EIGHTEEN TIDES", Mode13hAspect, 2);
  o.Lettering(
      subtitle, (320 - subtitle.width) / 2, top + title.height + 28, [](int, int) { return Gold; }, 2);
  return o.Dither(matcher);
}

// A panel in the lower half: heading and one line about a part of the show.
std::vector<uint8_t> PanelPicture(const PaletteMatcher& matcher, const char* heading, const char* line) {
  Overlay o(320, 200);
  const int left = 20, top = 130, w = 280, h = 50;
  const Mask border = RoundedRectangle(w, h, 12, Mode13hAspect);
  // Four pixels smaller and set in by two, which leaves a gold edge 2 pixels wide. The corner
  // radius shrinks by the same two, so the edge keeps its width round the corners.
  const Mask inside = RoundedRectangle(w - 4, h - 4, 10, Mode13hAspect);
  PaintMask(o.image, border, left, top, Gold);
  // Only the border's shape is marked, and everything painted later has to lie within it. Keep the
  // heading and the line narrower than the 280-pixel panel.
  MarkOpaque(o.opaque, 320, 200, border, left, top);
  PaintMask(o.image, inside, left + 2, top + 2,
            VerticalGradient(FromSrgb8(20, 34, 74), FromSrgb8(8, 12, 30), top, top + h));
  const Mask title = RenderScreenText(Typeface::SerifBold, 22, heading, Mode13hAspect, 2);
  PaintMask(o.image, title, (320 - title.width) / 2, top + 7,
            VerticalGradient(Ivory, Aqua, top + 7, top + 7 + title.height));
  const Mask text = RenderScreenText(Typeface::SansBook, 12, line, Mode13hAspect);
  PaintMask(o.image, text, (320 - text.width) / 2, top + 32, Gold);
  return o.Dither(matcher);
}

// Size of one sprite frame: 111 * 45 = 4995 bytes, which is also the distance between frames in
// the strip.
constexpr int SpriteW = 111, SpriteH = 45;

// The emblem: a ring holding three waves, and the title beside it.
std::vector<uint8_t> EmblemFrame(const PaletteMatcher& matcher) {
  Overlay o(SpriteW, SpriteH);
  const Mask badge = RoundedRectangle(SpriteW, SpriteH, 12, Mode13hAspect);
  PaintMask(o.image, badge, 0, 0, Gold);
  MarkOpaque(o.opaque, SpriteW, SpriteH, badge, 0, 0);
  PaintMask(o.image, RoundedRectangle(SpriteW - 4, SpriteH - 4, 10, Mode13hAspect), 2, 2,
            VerticalGradient(FromSrgb8(24, 40, 84), FromSrgb8(8, 12, 30), 2, SpriteH - 2));
  PaintMask(o.image, Annulus(37, 14.5f, 17.5f, Mode13hAspect), 5, 4, Coral);
  Mask waves(37, 37);
  for (int x = 0; x < 37; ++x) {
    for (int k = 0; k < 3; ++k) {
      // Distances are meant in pixel widths and divided by the aspect to give rows. The middle
      // wave (k = 1) is centred on 18.5, the others lie 7.5 widths above and below, and adding k
      // shifts their phases apart.
      const float centre = 18.5f + (7.5f * (k - 1) + 2.2f * std::sin(x * 0.5f + k)) / Mode13hAspect;
      for (int y = 0; y < 37; ++y) {
        const float dx = x - 18.5f, dy = (y - 18.5f) * Mode13hAspect;
        // Clips the waves to a circle of 13.5, one pixel short of the ring's inner radius of 14.5.
        // The ring and this mask are both 37 wide and painted at (5, 4), so they share a centre.
        if (dx * dx + dy * dy > 13.5f * 13.5f) continue;
        // The larger value is kept so that a later wave cannot wipe out an earlier one where their
        // soft edges meet.
        waves.Cell(x, y) = std::max(waves.At(x, y), Clamp01(1.4f - std::fabs(y + 0.5f - centre)));
      }
    }
  }
  PaintMask(o.image, waves, 5, 4, Aqua);
  const Mask tide = RenderScreenText(Typeface::SerifBold, 15, "TIDE", Mode13hAspect, 1);
  const Mask glass = RenderScreenText(Typeface::SerifBold, 15, "GLASS", Mode13hAspect, 1);
  // The words are centred in the 60 columns from 46, right of the ring's mask, which ends before
  // column 42. A word 40 wide starts at 56.
  PaintMask(o.image, tide, 46 + (60 - tide.width) / 2, 8, Ivory);
  PaintMask(o.image, glass, 46 + (60 - glass.width) / 2, 24, Aqua);
  return o.Dither(matcher);
}

// The end card, drawn on black.
std::vector<uint8_t> EndCardFrame(const PaletteMatcher& matcher) {
  Overlay o(SpriteW, SpriteH);
  const Mask end = RenderScreenText(Typeface::SerifBold, 18, "THE END", Mode13hAspect, 1);
  PaintMask(o.image, end, (SpriteW - end.width) / 2, 5, VerticalGradient(Ivory, Aqua, 5, 5 + end.height));
  // There is no badge underneath to cover the card, so each painted mask is marked separately, at
  // the same place as it was painted.
  MarkOpaque(o.opaque, SpriteW, SpriteH, end, (SpriteW - end.width) / 2, 5, 0.2f);
  Mask wave(SpriteW - 20, 8);
  for (int x = 0; x < wave.width; ++x) {
    const float centre = 4 + 2.5f * std::sin(x * 0.2f);
    for (int y = 0; y < 8; ++y) wave.Cell(x, y) = Clamp01(1.3f - std::fabs(y + 0.5f - centre));
  }
  PaintMask(o.image, wave, 10, 27, Coral);
  MarkOpaque(o.opaque, SpriteW, SpriteH, wave, 10, 27, 0.2f);
  const Mask name = RenderScreenText(Typeface::SansBold, 8, ShowTitle, Mode13hAspect, 2);
  PaintMask(o.image, name, (SpriteW - name.width) / 2, 36, Gold);
  MarkOpaque(o.opaque, SpriteW, SpriteH, name, (SpriteW - name.width) / 2, 36, 0.2f);
  return o.Dither(matcher);
}

}  // namespace

void MakeWaterArt(DataBlockSet& blocks) {
  const Palette palette = SeaGlassPalette();
  const PaletteMatcher matcher(palette);
  SetBlock(blocks, block::P1, palette.ToDac());
  ColourImage caustics(256, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 256; ++x) caustics.At(x, y) = Caustics(x, y);
  }
  SetBlock(blocks, block::B3, DitherImage(caustics, matcher, DitherWrap::Horizontal));
  SetBlock(blocks, block::C3, TitlePicture(matcher));
  // The blocks do not follow the order of the tides: the first is C5 and the second C4.
  SetBlock(blocks, block::C5, PanelPicture(matcher, "FIRST TIDE", "a floor of light and a ribbon of coral"));
  SetBlock(blocks, block::C4, PanelPicture(matcher, "SECOND TIDE", "seahorse valley and the evening swell"));
  SetBlock(blocks, block::C6, PanelPicture(matcher, "THIRD TIDE", "a pearl in three rings, a coast of glass"));
  SetBlock(blocks, block::C7, PanelPicture(matcher, "LAST TIDE", "plankton, a glass wave, a relief by two lamps"));
  // The strip starts as zeros and only its first two frames are filled, so it must hold at least 2
  // * 4995 = 9990 bytes. The end card comes first, and the emblem starts at byte 4995.
  std::vector<uint8_t> strip(SpriteStripBytes, 0);
  const std::vector<uint8_t> endCard = EndCardFrame(matcher);
  const std::vector<uint8_t> emblem = EmblemFrame(matcher);
  std::copy(endCard.begin(), endCard.end(), strip.begin());
  std::copy(emblem.begin(), emblem.end(), strip.begin() + SpriteW * SpriteH);
  SetBlock(blocks, block::D, std::move(strip));
}

}  // namespace content
