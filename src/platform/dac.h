// The VGA DAC: 256 colours of 6-bit red, green and blue, port 3C8h (write
// index) and 3C9h (data). Three data writes fill a latch of red, green and
// blue; the third stores the colour and moves the index to the next one.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

constexpr int DacColours = 256;
constexpr int DacPaletteBytes = DacColours * 3;
using DacPalette6 = std::array<uint8_t, DacPaletteBytes>;

struct DacRegisters {
  uint8_t writeIndex = 0;
  uint8_t component = 0;  // 0 red, 1 green, 2 blue: the next data write
  std::array<uint8_t, 3> latch{};
  DacPalette6 palette{};
  // The palette is still the one the last mode set loaded: no colour has
  // been stored since.
  bool biosPalette = false;
};

void WriteDacIndex(DacRegisters& dac, uint8_t value);
// Only the low 6 bits of a value reach the DAC.
void WriteDacData(DacRegisters& dac, uint8_t value);
uint8_t ReadDacIndex(const DacRegisters& dac);
// The palette the video BIOS loads on a mode set: the 16 EGA colours, 16
// greys, then nine ramps of 24 hues (three intensities x three saturations),
// and 8 blacks.
const DacPalette6& DefaultVgaPalette();
void LoadDefaultPalette(DacRegisters& dac);

}  // namespace platform
