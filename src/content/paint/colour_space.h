// Colours in linear light and in the OKLab perceptual space, and the 6-bit
// DAC values of the show's palettes.
#pragma once

#include <cstdint>

namespace content {

// Linear-light red, green, blue, nominally 0..1.
struct LinearRgb {
  float r = 0, g = 0, b = 0;
};

struct OkLab {
  float l = 0, a = 0, b = 0;
};

float SrgbToLinear(float srgb);
float LinearToSrgb(float linear);

// A colour given as 8-bit sRGB (as colour pickers show it), in linear light.
LinearRgb FromSrgb8(int r, int g, int b);
LinearRgb Mix(const LinearRgb& from, const LinearRgb& to, float amount);
LinearRgb Scale(const LinearRgb& colour, float factor);
LinearRgb Add(const LinearRgb& a, const LinearRgb& b);
LinearRgb Multiply(const LinearRgb& a, const LinearRgb& b);
// Each channel limited to 0..1.
LinearRgb Clamp(const LinearRgb& colour);

OkLab ToOkLab(const LinearRgb& colour);
LinearRgb FromOkLab(const OkLab& lab);
float DistanceSquared(const OkLab& a, const OkLab& b);

// The DAC value 0..63 of a linear channel, and back.
uint8_t ToDac(float linear);
float FromDac(uint8_t dac);

}  // namespace content
