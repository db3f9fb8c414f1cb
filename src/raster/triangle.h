// Scan conversion of one textured triangle: the back-face test, the order of
// the vertices by row, the rejection against the clip window, the walk of the
// edges and the per-pixel texture offsets.
//
// With affine mapping the change of a texture coordinate from one pixel to the
// next is the same on every row, so it is taken once per triangle on the
// middle vertex's row; coordinates are walked only along the long edge (top to
// bottom vertex), and each pixel adds a tabulated step of its distance from
// the span start. The inner loop is one lookup, one 16-bit add and one fetch
// per texture.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

#include "common/wrap32.h"
#include "display/frame_buffer.h"

enum class InterpolationRule { Exact, Reciprocal };

struct TriangleSetup {
  int32_t topVertex = 0;     // smallest screenY
  int32_t middleVertex = 0;
  int32_t bottomVertex = 0;  // largest screenY
  bool longOnLeft = false;   // the top-to-bottom edge bounds the triangle on the left
  int32_t firstRow = 0;      // rows drawn, clipped to the window
  int32_t lastRow = 0;
};

// One pair of 16.16 texture coordinates at vertices 0, 1, 2: p selects the
// texture column, q the row.
struct AttributePair {
  std::array<int32_t, 3> p{};
  std::array<int32_t, 3> q{};
};

using ScreenPoints = std::array<int32_t, 3>;

// Returns the setup, or nothing for a back face, a degenerate triangle or one
// outside the window.
std::optional<TriangleSetup> SetupTriangle(const ScreenPoints& screenX, const ScreenPoints& screenY,
                                           const ClipRectangle& window);

// Whole part (floor) and byte (whole part mod 256) of a 16.16 value.
inline int32_t WholePart(int32_t value) { return value >> 16; }
inline uint32_t ByteOf(int32_t value) { return static_cast<uint32_t>(value >> 16) & 0xFF; }

inline uint16_t PackOffset(int32_t p, int32_t q) {
  return static_cast<uint16_t>((ByteOf(q) << 8) | ByteOf(p));
}

// The texture offset of k pixels at the gradients (dp, dq); any integer k.
inline uint16_t StepOffset(int32_t dp, int32_t dq, int32_t k) {
  return PackOffset(Mul32(k, dp), Mul32(k, dq));
}

constexpr int MaxAttributePairs = 2;
// Every span lies inside the window, so no span index reaches this.
constexpr int32_t MaxSpanPixels = ScreenWidth;

// Per triangle: everything the spans need, fixed before the first span.
struct TrianglePlan {
  struct Pair {
    int32_t pBottom, qBottom;  // at the bottom vertex
    int32_t pSlope, qSlope;    // long-edge slopes per row, upward
    int32_t dp, dq;            // gradients per pixel away from the long edge
  };
  TriangleSetup setup;
  int32_t bottomY, middleY, topY;
  int32_t bottomX, longSlope;    // long edge, from the bottom vertex
  int32_t lowerSlope;            // bottom to middle vertex, from the bottom vertex
  int32_t middleX, upperSlope;   // middle to top vertex, from the middle vertex
  int32_t count;                 // |width of the middle row| >= 1
  int pairCount;
  std::array<Pair, MaxAttributePairs> pairs;

  int32_t RowsUp(int32_t y) const { return Sub32(bottomY, y); }
  int32_t LongX(int32_t y) const { return Add32(bottomX, Mul32(longSlope, RowsUp(y))); }
  int32_t ShortX(int32_t y) const {
    const bool upper = y < middleY || (y == middleY && middleY > topY);
    if (upper) return Add32(middleX, Mul32(upperSlope, Sub32(middleY, y)));
    return Add32(bottomX, Mul32(lowerSlope, RowsUp(y)));
  }
  // Texture offset of the long edge on row y.
  uint16_t LongOffset(const Pair& pair, int32_t y) const {
    return PackOffset(Add32(pair.pBottom, Mul32(pair.pSlope, RowsUp(y))),
                      Add32(pair.qBottom, Mul32(pair.qSlope, RowsUp(y))));
  }
};

// Everything of the fill that does not depend on the pixel rule. Returns
// false when the triangle draws nothing (including a middle row of width 0).
bool PlanTriangle(const ScreenPoints& screenX, const ScreenPoints& screenY, InterpolationRule rule,
                  std::span<const AttributePair> pairs, const ClipRectangle& window,
                  TrianglePlan& plan);

namespace triangle_detail {

// StepOffset of the distances one side of a triangle's spans use, filled as
// far as the widest span so far: entry i is StepOffset(i) when the long edge
// is on the left and StepOffset(count + 1 - i) when it is on the right.
class StepTable {
 public:
  StepTable(const TrianglePlan& plan, const TrianglePlan::Pair& pair)
      : stepP_(pair.dp), stepQ_(pair.dq) {
    if (!plan.setup.longOnLeft) {
      accumulatedP_ = Mul32(Add32(plan.count, 1), pair.dp);
      accumulatedQ_ = Mul32(Add32(plan.count, 1), pair.dq);
      stepP_ = Neg32(pair.dp);
      stepQ_ = Neg32(pair.dq);
    }
  }
  void FillTo(int32_t last) {
    for (; filled_ <= last; ++filled_) {
      steps_[filled_] = PackOffset(accumulatedP_, accumulatedQ_);
      accumulatedP_ = Add32(accumulatedP_, stepP_);
      accumulatedQ_ = Add32(accumulatedQ_, stepQ_);
    }
  }
  const uint16_t* Steps() const { return steps_.data(); }

 private:
  std::array<uint16_t, MaxSpanPixels> steps_;
  int32_t filled_ = 0;
  int32_t accumulatedP_ = 0, accumulatedQ_ = 0;
  int32_t stepP_, stepQ_;
};

// The offset of the span's first pixel (x = xl) less its table entry.
inline uint16_t SpanStart(const TrianglePlan& plan, const TrianglePlan::Pair& pair, int32_t y,
                          int32_t xl, int32_t xl0, int32_t xr0) {
  const uint16_t base = plan.LongOffset(pair, y);
  if (plan.setup.longOnLeft) return static_cast<uint16_t>(base + StepOffset(pair.dp, pair.dq, xl - xl0));
  return static_cast<uint16_t>(base - StepOffset(pair.dp, pair.dq, plan.count + 1 - (xr0 - xl)));
}

}  // namespace triangle_detail

// Fills the triangle into the BackBuffer through RowTable, clipped to the
// ClipWindow. `pixel` turns the offsets (one uint16_t per pair) into the
// palette index written; it is called once per pixel drawn.
template <size_t PairCount, typename PixelRule>
void FillTriangle(const ScreenPoints& screenX, const ScreenPoints& screenY, InterpolationRule rule,
                  const std::array<AttributePair, PairCount>& pairs, PixelRule pixel) {
  static_assert(PairCount >= 1 && PairCount <= MaxAttributePairs);
  const ClipRectangle& window = ClipWindow;
  if (window.right - window.left >= MaxSpanPixels) return;  // a window wider than the frame
  TrianglePlan plan;
  if (!PlanTriangle(screenX, screenY, rule, pairs, window, plan)) return;

  std::array<triangle_detail::StepTable, PairCount> tables = [&]<size_t... I>(std::index_sequence<I...>) {
    return std::array<triangle_detail::StepTable, PairCount>{
        triangle_detail::StepTable(plan, plan.pairs[I])...};
  }(std::make_index_sequence<PairCount>());

  for (int32_t y = plan.setup.lastRow; y >= plan.setup.firstRow; --y) {
    const int32_t longX = plan.LongX(y);
    const int32_t shortX = plan.ShortX(y);
    const int32_t xl0 = WholePart(plan.setup.longOnLeft ? longX : shortX);
    const int32_t xr0 = WholePart(plan.setup.longOnLeft ? shortX : longX);
    const int32_t xl = std::max(xl0, window.left);
    const int32_t xr = std::min(xr0, window.right);
    const int32_t last = xr - xl;
    if (last <= 0) continue;
    uint8_t* row = RowTable[y] + xl;
    if constexpr (PairCount == 1) {
      tables[0].FillTo(last);
      const uint16_t start = triangle_detail::SpanStart(plan, plan.pairs[0], y, xl, xl0, xr0);
      const uint16_t* steps = tables[0].Steps();
      for (int32_t i = 0; i <= last; ++i) row[i] = pixel(static_cast<uint16_t>(start + steps[i]));
    } else {
      tables[0].FillTo(last);
      tables[1].FillTo(last);
      const uint16_t start0 = triangle_detail::SpanStart(plan, plan.pairs[0], y, xl, xl0, xr0);
      const uint16_t start1 = triangle_detail::SpanStart(plan, plan.pairs[1], y, xl, xl0, xr0);
      const uint16_t* steps0 = tables[0].Steps();
      const uint16_t* steps1 = tables[1].Steps();
      for (int32_t i = 0; i <= last; ++i) {
        row[i] = pixel(static_cast<uint16_t>(start0 + steps0[i]),
                       static_cast<uint16_t>(start1 + steps1[i]));
      }
    }
  }
}
