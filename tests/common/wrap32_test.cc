// The 386's 32-bit arithmetic at the edges where C++'s signed arithmetic
// would be undefined: sums and products that wrap, left shifts of negative
// values and into the sign bit, and the one quotient that overflows.
#include "common/wrap32.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct WrapCase {
  const char* name;
  int32_t got;
  int32_t want;
};

const WrapCase Cases[] = {
    {"INT32_MAX + 1", Add32(INT32_MAX, 1), INT32_MIN},
    {"INT32_MIN + -1", Add32(INT32_MIN, -1), INT32_MAX},
    {"INT32_MAX + INT32_MAX", Add32(INT32_MAX, INT32_MAX), -2},
    {"INT32_MIN - 1", Sub32(INT32_MIN, 1), INT32_MAX},
    {"INT32_MAX - -1", Sub32(INT32_MAX, -1), INT32_MIN},
    {"0 - INT32_MIN", Sub32(0, INT32_MIN), INT32_MIN},
    {"-INT32_MIN", Neg32(INT32_MIN), INT32_MIN},
    {"-INT32_MAX", Neg32(INT32_MAX), INT32_MIN + 1},
    {"65536 * 65536", Mul32(65536, 65536), 0},
    {"65537 * 65537", Mul32(65537, 65537), 131073},
    {"INT32_MAX * 2", Mul32(INT32_MAX, 2), -2},
    {"INT32_MIN * -1", Mul32(INT32_MIN, -1), INT32_MIN},
    {"-65536 * 32768", Mul32(-65536, 32768), INT32_MIN},
    {"-46341 * 46341", Mul32(-46341, 46341), 2147479015},
    {"-1 << 31", Shl32(-1, 31), INT32_MIN},
    {"-3 << 4", Shl32(-3, 4), -48},
    {"INT32_MIN << 1", Shl32(INT32_MIN, 1), 0},
    {"0x40000000 << 1", Shl32(0x40000000, 1), INT32_MIN},
    {"-0x40000001 << 1", Shl32(-0x40000001, 1), INT32_MAX - 1},
    {"-5 << 0", Shl32(-5, 0), -5},
    {"INT32_MIN / -1", Div32(INT32_MIN, -1), INT32_MIN},
    {"INT32_MIN / 1", Div32(INT32_MIN, 1), INT32_MIN},
    {"-7 / 2", Div32(-7, 2), -3},
    {"7 / -2", Div32(7, -2), -3},
    {"INT32_MIN % -1", Mod32(INT32_MIN, -1), 0},
    {"-7 % 2", Mod32(-7, 2), -1},
    {"7 % -2", Mod32(7, -2), 1},
};

TEST(Wrap32Test, ResultsAreTheLow32BitsOfTheTrueValue) {
  for (const WrapCase& c : Cases) EXPECT_EQ(c.got, c.want) << c.name;
}

}  // namespace
