// 32-bit two's-complement arithmetic with wrap-around, as the 386 does it.
// Signed overflow is undefined in C++, so every sum or product that may wrap
// goes through these helpers (computed on uint32_t, converted back: C++20
// defines that conversion modulo 2^32). Right shifts of negative values are
// arithmetic in C++20 and need no helper.
#pragma once

#include <cstdint>

inline int32_t Add32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t Sub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t Mul32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

inline int32_t Neg32(int32_t a) { return static_cast<int32_t>(0u - static_cast<uint32_t>(a)); }

// a << n on the 32-bit pattern (a negative a shifts like the hardware's SHL).
inline int32_t Shl32(int32_t a, int n) { return static_cast<int32_t>(static_cast<uint32_t>(a) << n); }

// Signed division truncating toward zero, as IDIV does. The one quotient that
// overflows (INT32_MIN / -1) wraps to INT32_MIN instead of trapping.
inline int32_t Div32(int32_t a, int32_t b) {
  if (b == -1) return Neg32(a);
  return a / b;
}

// Remainder of the same division (sign of the dividend).
inline int32_t Mod32(int32_t a, int32_t b) {
  if (b == -1) return 0;
  return a % b;
}
