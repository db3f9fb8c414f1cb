// The video BIOS, interrupt 10h: mode set (function 00h, modes 03h and 13h)
// and the VBE 1.2 services the show uses (4F01h mode information, 4F02h set
// mode, 4F05h window position) for one VBE mode, 101h (640x480, 256 colours,
// packed pixels behind a 64 KB window at A0000h).
#pragma once

#include <cstdint>

#include "platform/machine.h"

namespace platform {

struct Machine;

constexpr uint16_t VbeMode640x480 = 0x101;
constexpr uint16_t VbeSuccess = 0x004F;
constexpr uint16_t VbeFailure = 0x014F;
constexpr int VbeModeInfoBytes = 256;

struct VbeState {
  bool modeActive = false;
  uint16_t windowPosition[2] = {0, 0};  // window A, window B, in granularity units
  VbeSettings settings;
};

// The 64 KB step a window position counts in. A BIOS reporting a
// granularity of 0 still has a card that moves its window in 64 KB steps.
uint32_t WindowStepBytes(const VbeSettings& settings);

// One interrupt 10h call. `buffer` is ES:DI (256 bytes in conventional
// memory) when the call comes through DPMI 0300h, null in protected mode.
struct VideoCall {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  uint8_t* buffer = nullptr;
};
void RunVideoBios(Machine& machine, VideoCall& call);

// Function 00h for modes 03h and 13h: the mode's registers, cleared planes,
// the default palette; the VBE frame is left alone. False for other modes.
bool SetBiosMode(Machine& machine, uint8_t mode);

}  // namespace platform
