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
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "common/wrap32.h"
#include "display/frame_buffer.h"

enum class InterpolationRule { Exact, Reciprocal };

struct TriangleSetup {
  int32_t topVertex = 0;  // smallest screenY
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

// Whole part (floor) of a 16.16 value.
inline int32_t WholePart(int32_t value) { return value >> 16; }

// 256 * byte(q) + byte(p), the byte of a 16.16 value being its whole part mod
// 256; for one value or for lanes of unsigned values.
template <typename Bits>
Bits PackedBytes(Bits p, Bits q) {
  return ((q >> 8) & 0xFF00) | ((p >> 16) & 0xFF);
}

inline uint16_t PackOffset(int32_t p, int32_t q) {
  return static_cast<uint16_t>(PackedBytes(static_cast<uint32_t>(p), static_cast<uint32_t>(q)));
}

// The texture offset of k pixels at the gradients (dp, dq); any integer k.
inline uint16_t StepOffset(int32_t dp, int32_t dq, int32_t k) { return PackOffset(Mul32(k, dp), Mul32(k, dq)); }

constexpr int MaxAttributePairs = 2;
// Every span lies inside the window, so no span index reaches this.
constexpr int32_t MaxSpanPixels = ScreenWidth;

// A value on its way up the rows of an edge: its value on the current row,
// and what one row up adds (value at the lower end + slope * rows up, in
// 32 bits, is the same as adding the slope once per row).
struct EdgeWalk {
  int32_t value;
  int32_t slope;
  void StepUp() { value = Add32(value, slope); }
};

// Per triangle: everything the spans need, fixed before the first span.
struct TrianglePlan {
  struct Pair {
    int32_t pBottom, qBottom;  // at the bottom vertex
    int32_t pSlope, qSlope;    // long-edge slopes per row, upward
    int32_t dp, dq;            // gradients per pixel away from the long edge
  };
  // Of the setup only what the rows need: copying the whole of it would read
  // back in one piece what the setup has just written field by field, which
  // the processor cannot forward from its stores.
  bool longOnLeft;
  int32_t firstRow, lastRow;
  int32_t bottomY, middleY, topY;
  int32_t bottomX, longSlope;   // long edge, from the bottom vertex
  int32_t lowerSlope;           // bottom to middle vertex, from the bottom vertex
  int32_t middleX, upperSlope;  // middle to top vertex, from the middle vertex
  int32_t count;                // |width of the middle row| >= 1
  std::array<Pair, MaxAttributePairs> pairs;

  int32_t RowsUp(int32_t y) const { return Sub32(bottomY, y); }
  EdgeWalk FromBottom(int32_t bottom, int32_t slope, int32_t y) const {
    return {Add32(bottom, Mul32(slope, RowsUp(y))), slope};
  }
  EdgeWalk LongEdgeAt(int32_t y) const { return FromBottom(bottomX, longSlope, y); }
  // The upper short edge above the middle row, and on it unless the top is
  // flat; the lower one below it.
  EdgeWalk ShortEdgeAt(int32_t y) const {
    const bool upper = y < middleY || (y == middleY && middleY > topY);
    if (upper) return {Add32(middleX, Mul32(upperSlope, Sub32(middleY, y))), upperSlope};
    return FromBottom(bottomX, lowerSlope, y);
  }
  EdgeWalk LongPAt(const Pair& pair, int32_t y) const { return FromBottom(pair.pBottom, pair.pSlope, y); }
  EdgeWalk LongQAt(const Pair& pair, int32_t y) const { return FromBottom(pair.qBottom, pair.qSlope, y); }
};

namespace triangle_detail {

// 65536 / divisor, looked up for the small positive divisors that nearly
// every triangle has instead of a slow division.
inline int32_t Reciprocal(int32_t divisor) {
  static constexpr auto Table = [] {
    std::array<int32_t, 1024> table{};
    for (int32_t n = 1; n < 1024; ++n) table[n] = 65536 / n;
    return table;
  }();
  if (static_cast<uint32_t>(divisor) < Table.size()) return Table[divisor];
  return Div32(65536, divisor);
}

// The two ways of dividing a difference of a quantity, fixed per triangle:
// Exact divides every difference; Reciprocal multiplies its whole part by
// 65536 / divisor, which is worked out once per divisor.
class Divider {
 public:
  Divider(InterpolationRule rule, int32_t divisor)
      : exact_(rule == InterpolationRule::Exact), divisor_(divisor), reciprocal_(exact_ ? 0 : Reciprocal(divisor)) {}

  // (to - from) divided by the divisor.
  int32_t Slope(int32_t to, int32_t from) const {
    if (exact_) return Div32(Sub32(to, from), divisor_);
    return Mul32(WholePart(Sub32(to, from)), reciprocal_);
  }
  // The same, but a Reciprocal quotient floors the reversed difference and
  // negates the reciprocal instead (the two differ for fractions).
  int32_t ReversedSlope(int32_t to, int32_t from) const {
    if (exact_) return Div32(Sub32(to, from), divisor_);
    return Mul32(WholePart(Sub32(from, to)), Neg32(reciprocal_));
  }

 private:
  bool exact_;
  int32_t divisor_;
  int32_t reciprocal_;
};

}  // namespace triangle_detail

// False for back faces and degenerate faces: vertices not counter-clockwise
// on screen.
inline bool FacesTheViewer(const ScreenPoints& screenX, const ScreenPoints& screenY) {
  const ScreenPoints& X = screenX;
  const ScreenPoints& Y = screenY;
  const int32_t cross = Sub32(Mul32(WholePart(Sub32(X[0], X[1])), Sub32(Y[2], Y[1])),
                              Mul32(Sub32(Y[0], Y[1]), WholePart(Sub32(X[2], X[1]))));
  return cross > 0;
}

// The setup of a triangle that faces the viewer, or nothing for one outside
// the window.
inline std::optional<TriangleSetup> SetupFacingTriangle(const ScreenPoints& screenX, const ScreenPoints& screenY,
                                                        const ClipRectangle& window) {
  const ScreenPoints& X = screenX;
  const ScreenPoints& Y = screenY;
  // The order by row, a later vertex first among equal rows, worked out in
  // arithmetic on the comparisons rather than in branches: which way each
  // goes is as good as random from one face to the next. Of vertices 0 and 1
  // firstTop is the top one and p the other; the top vertex is 2 or
  // firstTop, and q is the other of those two.
  TriangleSetup setup;
  const int32_t firstTop = Y[1] <= Y[0];
  const int32_t p = 1 - firstTop;
  const int32_t twoOnTop = Y[2] <= std::min(Y[0], Y[1]);
  const int32_t top = firstTop + twoOnTop * (2 - firstTop);
  const int32_t q = 2 + firstTop - top;
  const int32_t pAboveQ = Y[p] < Y[q];
  setup.topVertex = top;
  setup.middleVertex = q + pAboveQ * (p - q);
  setup.bottomVertex = 3 - top - setup.middleVertex;

  const int32_t topY = Y[setup.topVertex];
  const int32_t bottomY = Y[setup.bottomVertex];
  if (topY > window.bottom || bottomY < window.top) return std::nullopt;
  constexpr std::array<int32_t, 3> NextVertex = {1, 2, 0};  // (i + 1) % 3, without a division
  setup.longOnLeft = setup.bottomVertex == NextVertex[setup.topVertex];
  setup.firstRow = std::max(topY, window.top);
  setup.lastRow = std::min(bottomY, window.bottom);

  const int32_t x0 = WholePart(X[0]), x1 = WholePart(X[1]), x2 = WholePart(X[2]);
  const int32_t leftmost = std::min(std::min(x0, x1), x2);
  const int32_t rightmost = std::max(std::max(x0, x1), x2);
  if (leftmost > window.right || rightmost < window.left) return std::nullopt;
  return setup;
}

// Returns the setup, or nothing for a back face, a degenerate triangle or one
// outside the window.
inline std::optional<TriangleSetup> SetupTriangle(const ScreenPoints& screenX, const ScreenPoints& screenY,
                                                  const ClipRectangle& window) {
  if (!FacesTheViewer(screenX, screenY)) return std::nullopt;
  return SetupFacingTriangle(screenX, screenY, window);
}

// Everything of the fill of a triangle set up for the window that does not
// depend on the pixel rule. Returns false when the triangle draws nothing (a
// middle row of width 0).
template <size_t PairCount>
bool PlanTriangle(const TriangleSetup& setup, const ScreenPoints& screenX, const ScreenPoints& screenY,
                  InterpolationRule rule, const std::array<AttributePair, PairCount>& pairs,
                  const ClipRectangle& window, TrianglePlan& plan) {
  using triangle_detail::Divider;
  const int t = setup.topVertex, m = setup.middleVertex, b = setup.bottomVertex;

  plan.longOnLeft = setup.longOnLeft;
  plan.firstRow = setup.firstRow;
  plan.lastRow = setup.lastRow;
  plan.topY = screenY[t];
  plan.middleY = screenY[m];
  plan.bottomY = screenY[b];
  const Divider longEdge(rule, Sub32(plan.bottomY, plan.topY));
  plan.bottomX = screenX[b];
  plan.longSlope = longEdge.Slope(screenX[t], screenX[b]);
  plan.middleX = screenX[m];
  // The short edges always divide exactly; each is used only when it spans rows.
  plan.lowerSlope =
      plan.bottomY > plan.middleY ? Div32(Sub32(screenX[m], screenX[b]), Sub32(plan.bottomY, plan.middleY)) : 0;
  plan.upperSlope = plan.middleY > plan.topY ? Div32(Sub32(screenX[t], screenX[m]), Sub32(plan.middleY, plan.topY)) : 0;

  const bool middleRowInside = window.top <= plan.middleY && plan.middleY <= window.bottom;
  // Only the size of the width counts, whichever side the long edge is on.
  int32_t width;
  if (middleRowInside) {
    const int32_t longX = WholePart(plan.LongEdgeAt(plan.middleY).value);
    const int32_t shortX = WholePart(plan.ShortEdgeAt(plan.middleY).value);
    width = shortX - longX;
  } else {
    width = WholePart(Sub32(plan.middleX, plan.LongEdgeAt(plan.middleY).value));
  }
  if (width == 0) return false;
  plan.count = width < 0 ? -width : width;
  const Divider across(rule, plan.count);

  const int32_t middleRowsUp = plan.RowsUp(plan.middleY);
  for (size_t i = 0; i < pairs.size(); ++i) {
    const AttributePair& pair = pairs[i];
    TrianglePlan::Pair& walk = plan.pairs[i];
    walk.pBottom = pair.p[b];
    walk.qBottom = pair.q[b];
    walk.pSlope = longEdge.Slope(pair.p[t], pair.p[b]);
    walk.qSlope = longEdge.Slope(pair.q[t], pair.q[b]);
    const int32_t pLong = Add32(walk.pBottom, Mul32(walk.pSlope, middleRowsUp));
    const int32_t qLong = Add32(walk.qBottom, Mul32(walk.qSlope, middleRowsUp));
    // Change per pixel away from the long edge, from its value on the middle
    // row to the middle vertex's.
    walk.dp = middleRowInside ? across.Slope(pair.p[m], pLong) : across.ReversedSlope(pair.p[m], pLong);
    walk.dq = middleRowInside ? across.Slope(pair.q[m], qLong) : across.ReversedSlope(pair.q[m], qLong);
  }
  return true;
}

namespace triangle_detail {

// Table entries are made this many at a time, in a few vector instructions.
constexpr int32_t StepChunk = 4;
constexpr int32_t StepTableSize = MaxSpanPixels + StepChunk;

// The table entries of each pair.
template <size_t PairCount>
using StepEntries = std::array<std::array<uint32_t, StepTableSize>, PairCount>;

// StepOffset of the distances the spans use, per pair, filled as far as the
// widest span so far: entry i is StepOffset(i) when the long edge is on the
// left and StepOffset(count + 1 - i) when it is on the right, that is, the
// offset of first + i * step in both coordinates. The entries lie outside, so
// that the state of the fill, whose address is never taken, can stay in
// registers from row to row.
template <size_t PairCount>
class StepTables {
 public:
  StepTables(const TrianglePlan& plan, StepEntries<PairCount>& entries) : entries_(entries) {
    for (size_t k = 0; k < PairCount; ++k) {
      const TrianglePlan::Pair& pair = plan.pairs[k];
      Progression& progression = progressions_[k];
      if (plan.longOnLeft) {
        progression.Set(0, 0, pair.dp, pair.dq);
      } else {
        const int32_t far = Add32(plan.count, 1);
        progression.Set(Mul32(far, pair.dp), Mul32(far, pair.dq), Neg32(pair.dp), Neg32(pair.dq));
      }
    }
  }
  // Makes entries 0 to last valid (and the rest of their chunk).
  void FillTo(int32_t last) {
    for (; filled_ <= last; filled_ += StepChunk) {
      for (size_t k = 0; k < PairCount; ++k) progressions_[k].FillChunk(entries_[k].data() + filled_);
    }
  }
  const uint32_t* Entries(size_t k) const { return entries_[k].data(); }

 private:
  // One value per entry of a chunk. Unsigned, so that lane sums wrap by
  // definition, as Add32 does. An entry keeps its offset in 32 bits, which
  // saves narrowing the lanes.
  using ChunkLanes = uint32_t __attribute__((vector_size(4 * StepChunk)));

  // The coordinates first + i * step of the next chunk's entries i, and what
  // each chunk adds to them: adding StepChunk * step to first + i * step wraps
  // to first + (i + StepChunk) * step, as the 32-bit product would.
  struct Progression {
    ChunkLanes p, q;
    ChunkLanes chunkP, chunkQ;

    void Set(int32_t firstP, int32_t firstQ, int32_t dp, int32_t dq) {
      for (int32_t j = 0; j < StepChunk; ++j) {
        p[j] = static_cast<uint32_t>(Add32(firstP, Mul32(j, dp)));
        q[j] = static_cast<uint32_t>(Add32(firstQ, Mul32(j, dq)));
      }
      chunkP = ChunkLanes{} + static_cast<uint32_t>(Mul32(StepChunk, dp));
      chunkQ = ChunkLanes{} + static_cast<uint32_t>(Mul32(StepChunk, dq));
    }
    void FillChunk(uint32_t* entries) {
      const ChunkLanes offsets = PackedBytes(p, q);
      std::memcpy(entries, &offsets, sizeof offsets);
      p += chunkP;
      q += chunkQ;
    }
  };

  StepEntries<PairCount>& entries_;
  int32_t filled_ = 0;
  std::array<Progression, PairCount> progressions_;
};

// The part of row y between the triangle's edges, xl0..xr0, cut to the window
// as xl..xr; drawn only when xr - xl > 0.
struct Span {
  int32_t xl0, xr0, xl, xr;
  int32_t Last() const { return xr - xl; }
};

// The offset of the span's first pixel (x = xl) less its table entry, from the
// pair's offset on the long edge. `entries` holds entry span.Last().
template <bool LongOnLeft>
uint16_t SpanStart(const TrianglePlan& plan, const TrianglePlan::Pair& pair, uint16_t base, const uint32_t* entries,
                   const Span& span) {
  // StepOffset(0) is 0, and a span not cut on the right has its entry in the table.
  if constexpr (LongOnLeft) {
    if (span.xl == span.xl0) return base;
    return static_cast<uint16_t>(base + StepOffset(pair.dp, pair.dq, span.xl - span.xl0));
  } else {
    const uint16_t end = span.xr == span.xr0 ? static_cast<uint16_t>(entries[span.Last()])
                                             : StepOffset(pair.dp, pair.dq, plan.count + 1 - (span.xr0 - span.xl));
    return static_cast<uint16_t>(base - end);
  }
}

// The values of every pair on the long edge, walked up the rows together in
// one vector: lane k holds p of pair k, lane MaxAttributePairs + k its q.
class LongEdgeValues {
 public:
  LongEdgeValues(const TrianglePlan& plan, size_t pairCount, int32_t y) {
    for (size_t k = 0; k < pairCount; ++k) {
      const EdgeWalk p = plan.LongPAt(plan.pairs[k], y), q = plan.LongQAt(plan.pairs[k], y);
      value_[k] = static_cast<uint32_t>(p.value);
      slope_[k] = static_cast<uint32_t>(p.slope);
      value_[MaxAttributePairs + k] = static_cast<uint32_t>(q.value);
      slope_[MaxAttributePairs + k] = static_cast<uint32_t>(q.slope);
    }
  }
  void StepUp() { value_ += slope_; }
  // PackOffset of each pair's values: pair k's in lane k.
  auto Offsets() const {
    static_assert(MaxAttributePairs == 2);
    return PackedBytes(value_, __builtin_shufflevector(value_, value_, 2, 3, 0, 1));
  }

 private:
  // Unsigned, so that lane sums wrap by definition, as Add32 does.
  using Lanes = uint32_t __attribute__((vector_size(4 * 2 * MaxAttributePairs)));
  Lanes value_{}, slope_{};
};

template <typename PixelRule, size_t PairCount, size_t... K>
void DrawSpan(uint8_t* row, int32_t last, const std::array<uint16_t, PairCount>& starts,
              const StepTables<PairCount>& tables, PixelRule& pixel, std::index_sequence<K...>) {
  // Indexed from the span's end, counting up to 0: the loop's test is then
  // the increment itself.
  const ptrdiff_t pixels = last + 1;
  uint8_t* const rowEnd = row + pixels;
  const std::array<const uint32_t*, PairCount> entriesEnd = {(tables.Entries(K) + pixels)...};
  for (ptrdiff_t i = -pixels; i != 0; ++i) rowEnd[i] = pixel(static_cast<uint16_t>(starts[K] + entriesEnd[K][i])...);
}

// The rows of a planned triangle, bottom to top. The window, the pixel rule
// and the row bounds are copies: the pixel stores could alias the originals
// and make every row or pixel reload them.
template <bool LongOnLeft, size_t PairCount, typename PixelRule>
void FillRows(const TrianglePlan& plan, const ClipRectangle window, PixelRule pixel) {
  const int32_t lastRow = plan.lastRow, firstRow = plan.firstRow, middleY = plan.middleY;
  EdgeWalk longEdge = plan.LongEdgeAt(lastRow), shortEdge = plan.ShortEdgeAt(lastRow);
  LongEdgeValues longValues(plan, PairCount, lastRow);
  StepEntries<PairCount> entries;
  StepTables<PairCount> tables(plan, entries);
  for (int32_t y = lastRow; y >= firstRow; --y) {
    if (y == middleY) shortEdge = plan.ShortEdgeAt(y);
    Span span;
    span.xl0 = WholePart(LongOnLeft ? longEdge.value : shortEdge.value);
    span.xr0 = WholePart(LongOnLeft ? shortEdge.value : longEdge.value);
    span.xl = std::max(span.xl0, window.left);
    span.xr = std::min(span.xr0, window.right);
    if (span.Last() > 0) {
      tables.FillTo(span.Last());
      const auto offsets = longValues.Offsets();
      std::array<uint16_t, PairCount> starts;
      for (size_t k = 0; k < PairCount; ++k) {
        starts[k] =
            SpanStart<LongOnLeft>(plan, plan.pairs[k], static_cast<uint16_t>(offsets[k]), tables.Entries(k), span);
      }
      DrawSpan(RowTable[y] + span.xl, span.Last(), starts, tables, pixel, std::make_index_sequence<PairCount>());
    }
    longEdge.StepUp();
    shortEdge.StepUp();
    longValues.StepUp();
  }
}

}  // namespace triangle_detail

// Fills the triangle, set up for the ClipWindow by SetupTriangle, into the
// BackBuffer through RowTable, clipped to the ClipWindow. `pixel` turns the
// offsets (one uint16_t per pair) into the palette index written; it is
// called once per pixel drawn.
template <size_t PairCount, typename PixelRule>
void FillTriangle(const TriangleSetup& setup, const ScreenPoints& screenX, const ScreenPoints& screenY,
                  InterpolationRule rule, const std::array<AttributePair, PairCount>& pairs, PixelRule pixel) {
  using namespace triangle_detail;
  static_assert(PairCount >= 1 && PairCount <= MaxAttributePairs);
  const ClipRectangle& window = ClipWindow;
  if (window.right - window.left >= MaxSpanPixels) return;  // a window wider than the frame
  TrianglePlan plan;
  if (!PlanTriangle(setup, screenX, screenY, rule, pairs, window, plan)) return;

  if (plan.longOnLeft) {
    FillRows<true, PairCount>(plan, window, pixel);
  } else {
    FillRows<false, PairCount>(plan, window, pixel);
  }
}

// The same for a triangle not set up yet: back faces and triangles outside
// the ClipWindow draw nothing.
template <size_t PairCount, typename PixelRule>
void FillTriangle(const ScreenPoints& screenX, const ScreenPoints& screenY, InterpolationRule rule,
                  const std::array<AttributePair, PairCount>& pairs, PixelRule pixel) {
  const std::optional<TriangleSetup> setup = SetupTriangle(screenX, screenY, ClipWindow);
  if (setup) FillTriangle(*setup, screenX, screenY, rule, pairs, pixel);
}
