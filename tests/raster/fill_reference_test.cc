// Many random triangles (inside and across the window's edges, whole and
// fractional positions, small and wrapping texture coordinates) filled by
// FillTriangle and by a plain rendering of the definitions: the triangle
// setup, the edge values, the gradients and StepOffset evaluated per pixel,
// with no table and no walking.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "common/wrap32.h"
#include "raster/raster_fixture.h"
#include "raster/triangle.h"
#include "support/case_names.h"

namespace {

// Holds two attribute pairs even when a case fills with one; the second is then ignored. Every
// case therefore draws the same random numbers and sees the same triangles.
struct RandomTriangle {
  ScreenPoints x, y;
  std::array<AttributePair, 2> pairs;
};

// The shift rounds down, not toward zero: -1.5 gives -2.
int32_t Floor16(int32_t value) { return value >> 16; }
// Whole part modulo 256: 300 gives 44 and -1 gives 255.
int32_t Byte16(int32_t value) { return (value >> 16) & 0xFF; }

// Row byte high, column byte low. Each is cut to a byte after its own multiplication, so a large
// column step cannot carry into the row. With dp = 1.5, dq = 2.25 and k = 3 the result is 256 * 6
// + 4.
int32_t Step(int32_t dp, int32_t dq, int32_t k) { return 256 * Byte16(Mul32(k, dq)) + Byte16(Mul32(k, dp)); }

// The offsets of every pixel of the triangle, straight from the definitions;
// `plot` receives (x, y, offsets).
template <typename Plot>
void ReferenceFill(const RandomTriangle& tri, InterpolationRule rule, int pairCount, const ClipRectangle& window,
                   Plot plot) {
  const ScreenPoints& X = tri.x;
  const ScreenPoints& Y = tri.y;
  // Twice the signed area on whole columns, with wrapping arithmetic. (10,10), (10,20), (20,20)
  // gives 0 * 0 - (-10) * 10 = 100, a front face. Zero or less draws nothing, which also rules out
  // three equal rows and so a zero height below.
  const int32_t cross =
      Sub32(Mul32(Floor16(Sub32(X[0], X[1])), Sub32(Y[2], Y[1])), Mul32(Sub32(Y[0], Y[1]), Floor16(Sub32(X[2], X[1]))));
  if (cross <= 0) return;
  int t, p, q, m, b;
  // The comparisons are strict, and that decides ties: of two equal top rows the later vertex
  // becomes the top, and of two equal bottom rows q becomes the middle. Rows 10, 30, 30 give t =
  // 0, p = 1, q = 2, then m = 2 and b = 1.
  if (Y[1] > Y[0]) {
    t = 0, p = 1;
  } else {
    t = 1, p = 0;
  }
  if (Y[2] > Y[t]) {
    q = 2;
  } else {
    q = t, t = 2;
  }
  if (Y[p] < Y[q]) {
    m = p, b = q;
  } else {
    m = q, b = p;
  }
  if (Y[t] > window.bottom || Y[b] < window.top) return;
  // For a front face the long edge is on the left exactly when the bottom vertex follows the top
  // one in the order 0, 1, 2, 0.
  const bool longOnLeft = b == (t + 1) % 3;
  const int32_t firstRow = std::max(Y[t], window.top);
  const int32_t lastRow = std::min(Y[b], window.bottom);
  const int32_t x0 = Floor16(X[0]), x1 = Floor16(X[1]), x2 = Floor16(X[2]);
  if (std::min({x0, x1, x2}) > window.right || std::max({x0, x1, x2}) < window.left) return;

  const bool exact = rule == InterpolationRule::Exact;
  const int32_t h = Sub32(Y[b], Y[t]);
  // Change per row going up from the bottom vertex. Reciprocal drops the fraction of the
  // difference and multiplies by a truncated 65536 / h: a difference of 100 over 10 rows gives 100
  // * 6553 = 655300, where Exact gives 655360.
  const auto longSlope = [&](const std::array<int32_t, 3>& a) {
    return exact ? Div32(Sub32(a[t], a[b]), h) : Mul32(Floor16(Sub32(a[t], a[b])), Div32(65536, h));
  };
  const auto longValue = [&](const std::array<int32_t, 3>& a, int32_t y) {
    return Add32(a[b], Mul32(longSlope(a), Sub32(Y[b], y)));
  };
  // The short side always uses the plain division, whatever the rule; the rule affects the long
  // edge and the gradients.
  const auto shortValue = [&](int32_t y) {
    // The middle row belongs to the upper edge, except under a flat top. There Y[m] - Y[t] is 0,
    // and the lower edge must be used to avoid dividing by it.
    const bool upper = y < Y[m] || (y == Y[m] && Y[m] > Y[t]);
    if (upper) return Add32(X[m], Mul32(Div32(Sub32(X[t], X[m]), Sub32(Y[m], Y[t])), Sub32(Y[m], y)));
    return Add32(X[b], Mul32(Div32(Sub32(X[m], X[b]), Sub32(Y[b], Y[m])), Sub32(Y[b], y)));
  };
  const auto left = [&](int32_t y) { return longOnLeft ? longValue(X, y) : shortValue(y); };
  const auto right = [&](int32_t y) { return longOnLeft ? shortValue(y) : longValue(X, y); };

  const bool middleInside = window.top <= Y[m] && Y[m] <= window.bottom;
  // The two forms round differently. With edges at 10.9 and 20.1 the difference of the floors is
  // 10, but the floor of the difference is 9. The second form is negative when the long edge is on
  // the right, hence the absolute value below.
  const int32_t width =
      middleInside ? Floor16(right(Y[m])) - Floor16(left(Y[m])) : Floor16(Sub32(X[m], longValue(X, Y[m])));
  // Drops the whole triangle, even if other rows have width, and keeps the divisions by count from
  // seeing zero.
  if (width == 0) return;
  const int32_t count = width < 0 ? -width : width;
  // Change per pixel from the long edge toward the middle vertex. For a difference of 100.5 over
  // 10 pixels, Reciprocal gives 100 * 6553 with the middle row inside the window, but -101 * -6553
  // with it outside.
  const auto gradient = [&](const std::array<int32_t, 3>& a) {
    const int32_t along = longValue(a, Y[m]);
    if (exact) return Div32(Sub32(a[m], along), count);
    const int32_t r = Div32(65536, count);
    return middleInside ? Mul32(Floor16(Sub32(a[m], along)), r) : Mul32(Floor16(Sub32(along, a[m])), Neg32(r));
  };
  std::array<int32_t, 2> dp{}, dq{};
  for (int i = 0; i < pairCount; ++i) {
    dp[i] = gradient(tri.pairs[i].p);
    dq[i] = gradient(tri.pairs[i].q);
  }

  for (int32_t y = lastRow; y >= firstRow; --y) {
    const int32_t xl0 = Floor16(left(y)), xr0 = Floor16(right(y));
    const int32_t xl = std::max(xl0, window.left), xr = std::min(xr0, window.right);
    // A row one column wide draws nothing, while a difference of n draws n + 1 pixels, as both
    // ends are included.
    if (xr - xl <= 0) continue;
    for (int32_t x = xl; x <= xr; ++x) {
      const int32_t i = x - xl;
      std::array<uint16_t, 2> offsets{};
      for (int k = 0; k < pairCount; ++k) {
        const int32_t base = 256 * Byte16(longValue(tri.pairs[k].q, y)) + Byte16(longValue(tri.pairs[k].p, y));
        // The base belongs to the long edge. On the right, with count 10, a row 10 wide and 10.5
        // columns per pixel, the first pixel is base - 10 + 115 = base + 105 and the last is base
        // - 10 + 10 = base. The bytes of each Step are floored separately, so the terms must not
        // be merged.
        const int32_t offset =
            longOnLeft ? base + Step(dp[k], dq[k], xl - xl0) + Step(dp[k], dq[k], i)
                       : base - Step(dp[k], dq[k], count + 1 - (xr0 - xl)) + Step(dp[k], dq[k], count + 1 - i);
        // Keeps the low 16 bits; the sum can be negative or exceed 65535.
        offsets[k] = static_cast<uint16_t>(offset);
      }
      plot(x, y, offsets);
    }
  }
}

// Positions: small faces like a scene's, large ones, and ones reaching far
// past the window. Texture coordinates: small, or any 32-bit value.
class TriangleMaker {
 public:
  RandomTriangle Next() {
    RandomTriangle tri;
    const int32_t size = Pick({8, 40, 400});
    const int32_t centreX = Uniform(-20, 340), centreY = Uniform(-20, 220);
    const bool fractional = Uniform(0, 3) == 0;
    const bool wrapping = Uniform(0, 3) == 0;
    for (int i = 0; i < 3; ++i) {
      // The fraction is added to columns alone; rows are whole numbers throughout.
      tri.x[i] = Fixed(centreX + Uniform(-size, size)) + (fractional ? Uniform(0, 0xFFFF) : 0);
      tri.y[i] = centreY + Uniform(-size / 2, size / 2);
      for (AttributePair& pair : tri.pairs) {
        pair.p[i] = wrapping ? static_cast<int32_t>(random_()) : Uniform(-Fixed(300), Fixed(300));
        pair.q[i] = wrapping ? static_cast<int32_t>(random_()) : Uniform(-Fixed(300), Fixed(300));
      }
    }
    // Mostly front faces, so that most cases draw.
    const int64_t cross = int64_t(Floor16(tri.x[0]) - Floor16(tri.x[1])) * (tri.y[2] - tri.y[1]) -
                          int64_t(tri.y[0] - tri.y[1]) * (Floor16(tri.x[2]) - Floor16(tri.x[1]));
    // Turns about seven of eight back faces round and leaves the rest, so that rejection is tested
    // too.
    if (cross < 0 && Uniform(0, 7) != 0) Swap(tri, 1, 2);
    return tri;
  }
  // The whole frame, or a random window inside it.
  ClipRectangle Window() {
    if (Uniform(0, 2) == 0) return {0, 319, 0, 199, 320, 200};
    // At least 51 columns and 41 rows, counting both ends.
    const int32_t left = Uniform(0, 100), right = Uniform(left + 50, 319);
    const int32_t top = Uniform(0, 60), bottom = Uniform(top + 40, 199);
    return {left, right, top, bottom, right - left + 1, bottom - top + 1};
  }

 private:
  int32_t Uniform(int32_t low, int32_t high) { return std::uniform_int_distribution<int32_t>(low, high)(random_); }
  int32_t Pick(std::initializer_list<int32_t> values) { return values.begin()[Uniform(0, int32_t(values.size()) - 1)]; }
  // Moves position and attributes together, so each vertex keeps its own texture coordinates.
  static void Swap(RandomTriangle& tri, int i, int j) {
    std::swap(tri.x[i], tri.x[j]);
    std::swap(tri.y[i], tri.y[j]);
    for (AttributePair& pair : tri.pairs) {
      std::swap(pair.p[i], pair.p[j]);
      std::swap(pair.q[i], pair.q[j]);
    }
  }
  // The fixed seed repeats the sequence for each new maker. The distributions are not specified
  // bit for bit, so another standard library may produce other triangles.
  std::mt19937 random_{20240611};
};

struct ReferenceCase {
  const char* name;
  InterpolationRule rule;
  int pairCount;
  friend void PrintTo(const ReferenceCase& c, std::ostream* out) { *out << c.name; }
};

class FillReferenceTest : public RasterFixture, public testing::WithParamInterface<ReferenceCase> {
 protected:
  // Byte `channel` of the offsets (0, 1: column and row byte of the first
  // pair; 2, 3: of the second) as FillTriangle draws it.
  static void Fill(const RandomTriangle& tri, InterpolationRule rule, int pairCount, int channel) {
    const int shift = 8 * (channel % 2);
    // The pair count is a template argument of FillTriangle, so the runtime value has to select
    // one of two calls.
    if (pairCount == 1) {
      FillTriangle<1>(tri.x, tri.y, rule, {tri.pairs[0]}, [shift](uint16_t o) { return uint8_t(o >> shift); });
    } else {
      FillTriangle<2>(tri.x, tri.y, rule, tri.pairs,
                      [shift, channel](uint16_t o0, uint16_t o1) { return uint8_t((channel < 2 ? o0 : o1) >> shift); });
    }
  }
};

TEST_P(FillReferenceTest, RandomTrianglesMatchThePlainFillPixelForPixel) {
  const ReferenceCase& c = GetParam();
  TriangleMaker maker;
  int drawnTriangles = 0;
  for (int n = 0; n < 3000; ++n) {
    const RandomTriangle tri = maker.Next();
    // FillTriangle takes no window argument; this global has to be set before each fill.
    ClipWindow = maker.Window();
    // A pixel holds one byte, so each byte of the offsets needs a fill of its own. Channel 3 is
    // the high byte of the second pair.
    for (int channel = 0; channel < 2 * c.pairCount; ++channel) {
      std::vector<uint8_t> expected = Blank();
      bool drawn = false;
      ReferenceFill(tri, c.rule, c.pairCount, ClipWindow,
                    [&](int32_t x, int32_t y, const std::array<uint16_t, 2>& offsets) {
                      expected[ScreenWidth * y + x] = uint8_t(offsets[channel / 2] >> (8 * (channel % 2)));
                      drawn = true;
                    });
      std::memset(BackBuffer, Background, FrameBytes);
      Fill(tri, c.rule, c.pairCount, channel);
      ASSERT_EQ(Frame(), expected) << "triangle " << n << " channel " << channel;
      if (channel == 0 && drawn) ++drawnTriangles;
    }
  }
  // A good part of the cases must draw, or the comparison proves little.
  EXPECT_GT(drawnTriangles, 1000) << drawnTriangles;
}

// Rows so far apart that the triangle's height wraps in 32 bits: the
// reciprocal of such a height is a plain division like any other.
TEST_P(FillReferenceTest, HeightsThatWrapMatchThePlainFill) {
  const ReferenceCase& c = GetParam();
  // 2000000000 - (-2000000000) wraps to -294967296, and the second set's height wraps to -1. Each
  // set keeps one row near the screen.
  const std::array<std::array<int32_t, 3>, 3> rows = {
      {{-2000000000, 50, 2000000000}, {100, -2147483647 - 1, 2147483647}, {-1500000000, 1500000000, 120}}};
  TriangleMaker maker;
  for (const auto& y : rows) {
    for (int n = 0; n < 50; ++n) {
      // The maker judged front and back faces on the old rows, so some of these may draw nothing;
      // both fills must still agree.
      RandomTriangle tri = maker.Next();
      tri.y = y;
      ClipWindow = maker.Window();
      for (int channel = 0; channel < 2 * c.pairCount; ++channel) {
        std::vector<uint8_t> expected = Blank();
        ReferenceFill(tri, c.rule, c.pairCount, ClipWindow,
                      [&](int32_t x, int32_t row, const std::array<uint16_t, 2>& offsets) {
                        expected[ScreenWidth * row + x] = uint8_t(offsets[channel / 2] >> (8 * (channel % 2)));
                      });
        std::memset(BackBuffer, Background, FrameBytes);
        Fill(tri, c.rule, c.pairCount, channel);
        ASSERT_EQ(Frame(), expected) << "rows " << y[0] << " " << y[1] << " " << y[2] << " case " << n;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, FillReferenceTest,
                         testing::Values(ReferenceCase{"ExactOnePair", InterpolationRule::Exact, 1},
                                         ReferenceCase{"ExactTwoPairs", InterpolationRule::Exact, 2},
                                         ReferenceCase{"ReciprocalOnePair", InterpolationRule::Reciprocal, 1},
                                         ReferenceCase{"ReciprocalTwoPairs", InterpolationRule::Reciprocal, 2}),
                         CaseName());

}  // namespace
