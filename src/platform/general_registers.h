// The VGA's general registers the show touches: the miscellaneous output
// register (written at 3C2h) and input status register 1 (read at 3DAh); and
// the one bit of the graphics controller the video BIOS sets for a mode.
#pragma once

#include <cstdint>

#include "platform/pc.h"

namespace platform {

// Bit 0 selects the CRT controller at 3Dxh, bits 2-3 the dot clock (25 or
// 28 MHz: 320 or 360 pixels wide), bits 6-7 the sync polarities that tell
// the monitor the number of lines.
struct MiscOutput {
  uint8_t value = 0;
};

inline void WriteMiscOutput(MiscOutput& misc, uint8_t value) { misc.value = value; }

// VerticalRetraceBit (bit 3) is set during the vertical retrace; bit 0
// (display disabled) is set with it.
constexpr uint8_t DisplayDisabledBit = 0x01;

struct InputStatus {
  // Without a clock every read flips the retrace bit, starting with 1.
  bool nextRetrace = true;
};

inline uint8_t InputStatusValue(bool inRetrace) { return inRetrace ? VerticalRetraceBit | DisplayDisabledBit : 0; }

// Graphics controller register 06h bit 0: graphics (not text). Its ports
// 3CEh/3CFh are not modelled; only the video BIOS sets it.
struct GraphicsController {
  bool graphicsMode = false;
};

}  // namespace platform
