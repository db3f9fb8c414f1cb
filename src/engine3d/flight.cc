/*
 * Computes the pose at time t from t and the path alone, so no state carries over between calls:
 * Travel places each axis, and one angle looked up in the sine tables gives the rotation matrix.
 */
#include "engine3d/flight.h"

#include "common/wrap32.h"
#include "engine3d/sine_tables.h"

namespace {

// start + velocity*t + (acceleration*t*t)/2, the half truncated toward zero.
int32_t Travel(int32_t start, int32_t velocity, int32_t acceleration, int32_t t) {
  const int32_t half = Div32(Mul32(Mul32(acceleration, t), t), 2);
  return Add32(Add32(start, Mul32(velocity, t)), half);
}

// Widens the factors of the object's x by 112/100.
int32_t Stretch(int32_t value) { return Div32(Mul32(value, 112), 100); }

}  // namespace

FlightPose ComputeFlightPose(int32_t t, const FlightPath& path) {
  FlightPose pose;
  pose.position.tx = Travel(path.x0, path.vx, path.ax, t);
  pose.position.ty = Travel(path.y0, path.vy, path.ay, t);
  pose.position.tz = Add32(Travel(path.z0, path.vz, path.az, t), 256);

  // The mask wraps the doubled time into the table: t = 512 gives 1024 & 1023 = 0, and a negative
  // t still lands inside.
  const int32_t angle = Mul32(t, 2) & (SineEntries - 1);
  const int32_t s = SineTable[angle];
  const int32_t c = CosineTable[angle];
  // A second angle, always 0.
  const int32_t s0 = SineTable[0];
  const int32_t c0 = CosineTable[0];
  // Shifting each product back by 10 bits before the next multiplication keeps the tables' scale;
  // m7 is a single table value and needs no shift.
  const int32_t q = Mul32(Neg32(s), s) >> 10;
  const int32_t w = Mul32(Neg32(c), s) >> 10;

  FrameMatrix& m = pose.matrix;
  m.m0 = Stretch(Sub32(Mul32(Neg32(s0), q), Mul32(c0, c)) >> 10);
  m.m1 = Stretch(Mul32(Neg32(s), c) >> 10);
  m.m2 = Stretch(Sub32(Mul32(s0, c), Mul32(c0, q)) >> 10);
  m.m3 = Sub32(Mul32(s0, w), Mul32(c0, s)) >> 10;
  m.m4 = Mul32(c, c) >> 10;
  m.m5 = Add32(Mul32(s0, s), Mul32(c0, w)) >> 10;
  m.m6 = Mul32(s0, c) >> 10;
  m.m7 = s;
  m.m8 = Mul32(c0, c) >> 10;
  return pose;
}
