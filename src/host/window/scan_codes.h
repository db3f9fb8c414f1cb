// Keys as the PC's keyboard controller reports them: scan code set 1, a make
// code on press and the make code with bit 7 set on release, keys of the
// extended block preceded by the prefix E0h.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>

namespace host {

constexpr uint8_t ExtendedPrefix = 0xE0;
constexpr uint8_t BreakBit = 0x80;

struct PcKey {
  uint8_t code = 0;  // 0: the key has no set 1 code here
  bool extended = false;
};

PcKey PcKeyFor(SDL_Scancode scancode);

// The bytes port 60h delivers for a press (make) or release (break) of
// `key`, one interrupt each; returns how many of `bytes` it filled (0 to 2).
int ScanCodeBytes(PcKey key, bool released, uint8_t (&bytes)[2]);

}  // namespace host
