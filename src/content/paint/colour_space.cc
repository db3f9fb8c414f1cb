/*
 * Converts colours between sRGB, linear light, OKLab and 6-bit DAC levels. Arithmetic happens on
 * linear values and is not clamped on the way, so sums may pass 1 until Clamp or LinearToSrgb
 * brings them back; OKLab serves to compare colours.
 */
#include "content/paint/colour_space.h"

#include <algorithm>
#include <cmath>

namespace content {

float SrgbToLinear(float srgb) { return srgb <= 0.04045f ? srgb / 12.92f : std::pow((srgb + 0.055f) / 1.055f, 2.4f); }

float LinearToSrgb(float linear) {
  // Clamping here also keeps ToDac within 0 to 63, so its cast to a byte cannot wrap.
  linear = std::clamp(linear, 0.0f, 1.0f);
  return linear <= 0.0031308f ? linear * 12.92f : 1.055f * std::pow(linear, 1 / 2.4f) - 0.055f;
}

LinearRgb FromSrgb8(int r, int g, int b) {
  return {SrgbToLinear(r / 255.0f), SrgbToLinear(g / 255.0f), SrgbToLinear(b / 255.0f)};
}

LinearRgb Mix(const LinearRgb& from, const LinearRgb& to, float amount) {
  // An amount of 0 gives `from` and 1 gives `to`; values outside that range extrapolate.
  return {from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount, from.b + (to.b - from.b) * amount};
}

LinearRgb Scale(const LinearRgb& colour, float factor) {
  return {colour.r * factor, colour.g * factor, colour.b * factor};
}

LinearRgb Add(const LinearRgb& a, const LinearRgb& b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

LinearRgb Multiply(const LinearRgb& a, const LinearRgb& b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }

LinearRgb Clamp(const LinearRgb& colour) {
  return {std::clamp(colour.r, 0.0f, 1.0f), std::clamp(colour.g, 0.0f, 1.0f), std::clamp(colour.b, 0.0f, 1.0f)};
}

// The OKLab transform: linear sRGB to cone responses, a cube root, then to
// lightness and two opponent axes.
OkLab ToOkLab(const LinearRgb& c) {
  const float l = 0.4122214708f * c.r + 0.5363325363f * c.g + 0.0514459929f * c.b;
  const float m = 0.2119034982f * c.r + 0.6806995451f * c.g + 0.1073969566f * c.b;
  const float s = 0.0883024619f * c.r + 0.2817188376f * c.g + 0.6299787005f * c.b;
  // cbrt also accepts a slightly negative response, where pow would give NaN. A grey of 0.125 has
  // all three responses near 0.125, so the roots are 0.5 and the result is l = 0.5 with a and b
  // near 0.
  const float l3 = std::cbrt(l), m3 = std::cbrt(m), s3 = std::cbrt(s);
  return {0.2104542553f * l3 + 0.7936177850f * m3 - 0.0040720468f * s3,
          1.9779984951f * l3 - 2.4285922050f * m3 + 0.4505937099f * s3,
          0.0259040371f * l3 + 0.7827717662f * m3 - 0.8086757660f * s3};
}

LinearRgb FromOkLab(const OkLab& lab) {
  const float l3 = lab.l + 0.3963377774f * lab.a + 0.2158037573f * lab.b;
  const float m3 = lab.l - 0.1055613458f * lab.a - 0.0638541728f * lab.b;
  const float s3 = lab.l - 0.0894841775f * lab.a - 1.2914855480f * lab.b;
  const float l = l3 * l3 * l3, m = m3 * m3 * m3, s = s3 * s3 * s3;
  // Lab values outside the sRGB gamut come out below 0 or above 1 here.
  return {4.0767416621f * l - 3.3077115913f * m + 0.2309699292f * s,
          -1.2684380046f * l + 2.6097574011f * m - 0.3413193965f * s,
          -0.0041960863f * l - 0.7034186147f * m + 1.7076147010f * s};
}

float DistanceSquared(const OkLab& a, const OkLab& b) {
  const float dl = a.l - b.l, da = a.a - b.a, db = a.b - b.b;
  // Without the square root the order of distances is the same, but a threshold must be squared
  // too: 0.1 becomes 0.01.
  return dl * dl + da * da + db * db;
}

// Linear 0.5 encodes to about 0.735, times 63 is 46.3, so level 46; FromDac(46) returns about
// 0.49.
uint8_t ToDac(float linear) { return static_cast<uint8_t>(std::lround(LinearToSrgb(linear) * 63.0f)); }

float FromDac(uint8_t dac) { return SrgbToLinear(dac / 63.0f); }

}  // namespace content
