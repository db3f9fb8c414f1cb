#include "raster/triangle.h"

namespace {

// The two ways of dividing a difference of a quantity, fixed per triangle:
// Exact divides every difference; Reciprocal multiplies its whole part by
// 65536 / divisor, which is worked out once per divisor.
class Divider {
 public:
  Divider(InterpolationRule rule, int32_t divisor)
      : exact_(rule == InterpolationRule::Exact),
        divisor_(divisor),
        reciprocal_(exact_ ? 0 : Div32(65536, divisor)) {}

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

}  // namespace

std::optional<TriangleSetup> SetupTriangle(const ScreenPoints& screenX, const ScreenPoints& screenY,
                                           const ClipRectangle& window) {
  const ScreenPoints& X = screenX;
  const ScreenPoints& Y = screenY;
  // Back faces and degenerate faces (vertices not counter-clockwise on screen).
  const int32_t cross = Sub32(Mul32(WholePart(Sub32(X[0], X[1])), Sub32(Y[2], Y[1])),
                              Mul32(Sub32(Y[0], Y[1]), WholePart(Sub32(X[2], X[1]))));
  if (cross <= 0) return std::nullopt;

  TriangleSetup setup;
  int32_t top = 0, p = 1, q = 2;
  if (!(Y[1] > Y[0])) {
    top = 1;
    p = 0;
  }
  if (!(Y[2] > Y[top])) {
    q = top;
    top = 2;
  }
  if (Y[p] < Y[q]) {
    setup.middleVertex = p;
    setup.bottomVertex = q;
  } else {
    setup.middleVertex = q;
    setup.bottomVertex = p;
  }
  setup.topVertex = top;

  const int32_t topY = Y[setup.topVertex];
  const int32_t bottomY = Y[setup.bottomVertex];
  if (topY > window.bottom || bottomY < window.top) return std::nullopt;
  setup.longOnLeft = setup.bottomVertex == (setup.topVertex + 1) % 3;
  setup.firstRow = std::max(topY, window.top);
  setup.lastRow = std::min(bottomY, window.bottom);

  const int32_t x0 = WholePart(X[0]), x1 = WholePart(X[1]), x2 = WholePart(X[2]);
  if (std::min({x0, x1, x2}) > window.right || std::max({x0, x1, x2}) < window.left) {
    return std::nullopt;
  }
  return setup;
}

bool PlanTriangle(const ScreenPoints& screenX, const ScreenPoints& screenY, InterpolationRule rule,
                  std::span<const AttributePair> pairs, const ClipRectangle& window,
                  TrianglePlan& plan) {
  const std::optional<TriangleSetup> setup = SetupTriangle(screenX, screenY, window);
  if (!setup) return false;
  const int t = setup->topVertex, m = setup->middleVertex, b = setup->bottomVertex;

  plan.setup = *setup;
  plan.topY = screenY[t];
  plan.middleY = screenY[m];
  plan.bottomY = screenY[b];
  const Divider longEdge(rule, Sub32(plan.bottomY, plan.topY));
  plan.bottomX = screenX[b];
  plan.longSlope = longEdge.Slope(screenX[t], screenX[b]);
  plan.middleX = screenX[m];
  // The short edges always divide exactly; each is used only when it spans rows.
  plan.lowerSlope = plan.bottomY > plan.middleY
                        ? Div32(Sub32(screenX[m], screenX[b]), Sub32(plan.bottomY, plan.middleY))
                        : 0;
  plan.upperSlope = plan.middleY > plan.topY
                        ? Div32(Sub32(screenX[t], screenX[m]), Sub32(plan.middleY, plan.topY))
                        : 0;

  const bool middleRowInside = window.top <= plan.middleY && plan.middleY <= window.bottom;
  int32_t width;
  if (middleRowInside) {
    const int32_t longX = WholePart(plan.LongEdgeAt(plan.middleY).value);
    const int32_t shortX = WholePart(plan.ShortEdgeAt(plan.middleY).value);
    width = plan.setup.longOnLeft ? shortX - longX : longX - shortX;
  } else {
    width = WholePart(Sub32(plan.middleX, plan.LongEdgeAt(plan.middleY).value));
  }
  if (width == 0) return false;
  plan.count = width < 0 ? -width : width;
  const Divider across(rule, plan.count);

  plan.pairCount = static_cast<int>(pairs.size());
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
