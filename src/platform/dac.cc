#include "platform/dac.h"

namespace platform {
namespace {

void SetColour(DacPalette6& palette, int colour, int red, int green, int blue) {
  palette[colour * 3] = static_cast<uint8_t>(red);
  palette[colour * 3 + 1] = static_cast<uint8_t>(green);
  palette[colour * 3 + 2] = static_cast<uint8_t>(blue);
}

// EGA colour i: bits 2, 1, 0 give red, green and blue at 42, bit 3 adds 21 to
// all three; colour 6 is brown (its green at 21, not 42).
void AddEgaColours(DacPalette6& palette) {
  for (int i = 0; i < 16; ++i) {
    const int bright = (i & 8) ? 21 : 0;
    const int red = ((i >> 2) & 1) * 42 + bright;
    const int green = (i == 6 ? 21 : ((i >> 1) & 1) * 42) + bright;
    const int blue = (i & 1) * 42 + bright;
    SetColour(palette, i, red, green, blue);
  }
}

// The BIOS grey scale runs from black to white in steps that grow with the
// brightness.
void AddGreys(DacPalette6& palette) {
  constexpr int GreySteps[15] = {5, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 6, 7};
  int level = 0;
  SetColour(palette, 16, 0, 0, 0);
  for (int i = 0; i < 15; ++i) {
    level += GreySteps[i];
    SetColour(palette, 17 + i, level, level, level);
  }
}

// Level k (0-4) of a ramp from `low` to `high` in quarters, halves rounded down.
int RampLevel(int low, int high, int k) { return low + ((high - low) * k * 2 + 3) / 8; }

// 24 hues around the colour circle, from blue through magenta, red, yellow,
// green and cyan back towards blue: six segments of four steps, each moving
// one component between the ramp's low and high values.
void AddHueRamp(DacPalette6& palette, int first, int low, int high) {
  for (int j = 0; j < 24; ++j) {
    const int k = j % 4;
    const int rising = RampLevel(low, high, k);
    const int falling = RampLevel(low, high, 4 - k);
    int red, green, blue;
    switch (j / 4) {
      case 0: red = rising, green = low, blue = high; break;
      case 1: red = high, green = low, blue = falling; break;
      case 2: red = high, green = rising, blue = low; break;
      case 3: red = falling, green = high, blue = low; break;
      case 4: red = low, green = high, blue = rising; break;
      default: red = low, green = falling, blue = high; break;
    }
    SetColour(palette, first + j, red, green, blue);
  }
}

// Intensities 63, 28 and 16; at each, saturation high (the low component at
// 0), medium (at half the intensity) and low (at 5/7 of it).
void AddHueRamps(DacPalette6& palette) {
  constexpr int Intensities[3] = {63, 28, 16};
  int first = 32;
  for (int high : Intensities) {
    for (int low : {0, high / 2, high * 5 / 7}) {
      AddHueRamp(palette, first, low, high);
      first += 24;
    }
  }
}

DacPalette6 BuildDefaultPalette() {
  DacPalette6 palette{};
  AddEgaColours(palette);
  AddGreys(palette);
  AddHueRamps(palette);
  return palette;
}

}  // namespace

void WriteDacIndex(DacRegisters& dac, uint8_t value) {
  dac.writeIndex = value;
  dac.component = 0;
}

void WriteDacData(DacRegisters& dac, uint8_t value) {
  dac.latch[dac.component] = value & 0x3F;
  if (++dac.component < 3) return;
  for (int c = 0; c < 3; ++c) dac.palette[dac.writeIndex * 3 + c] = dac.latch[c];
  dac.biosPalette = false;
  dac.component = 0;
  ++dac.writeIndex;
}

uint8_t ReadDacIndex(const DacRegisters& dac) { return dac.writeIndex; }

const DacPalette6& DefaultVgaPalette() {
  static const DacPalette6 palette = BuildDefaultPalette();
  return palette;
}

void LoadDefaultPalette(DacRegisters& dac) {
  dac.palette = DefaultVgaPalette();
  dac.biosPalette = true;
  dac.writeIndex = 0;
  dac.component = 0;
}

}  // namespace platform
