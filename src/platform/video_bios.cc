#include "platform/video_bios.h"

#include <array>
#include <cstring>

#include "common/little_endian.h"
#include "platform/machine_state.h"

namespace platform {
namespace {

struct BiosMode {
  uint8_t misc;
  std::array<uint8_t, SequencerRegisterCount> sequencer;
  std::array<uint8_t, CrtcRegisterCount> crtc;
  bool graphics;
};

// The standard register values of the two modes the show sets.
constexpr BiosMode TextMode3 = {0x67,
                                {0x03, 0x00, 0x03, 0x00, 0x02},
                                {0x5F, 0x4F, 0x50, 0x82, 0x55, 0x81, 0xBF, 0x1F, 0x00, 0x4F, 0x0D, 0x0E, 0x00,
                                 0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x1F, 0x96, 0xB9, 0xA3, 0xFF},
                                false};
constexpr BiosMode GraphicsMode13 = {0x63,
                                     {0x03, 0x01, 0x0F, 0x00, 0x0E},
                                     {0x5F, 0x4F, 0x50, 0x82, 0x54, 0x80, 0xBF, 0x1F, 0x00, 0x41, 0x00, 0x00, 0x00,
                                      0x00, 0x00, 0x00, 0x9C, 0x8E, 0x8F, 0x28, 0x40, 0x96, 0xB9, 0xA3, 0xFF},
                                     true};

void LoadMode(Machine& machine, const BiosMode& mode) {
  WriteMiscOutput(machine.misc, mode.misc);
  LoadSequencer(machine.sequencer, mode.sequencer);
  LoadCrtc(machine.crtc, mode.crtc);
  machine.graphics.graphicsMode = mode.graphics;
  machine.vbe.modeActive = false;
  ClearPlanes(machine.memory);
  LoadDefaultPalette(machine.dac);
}

uint8_t High(uint16_t value) { return static_cast<uint8_t>(value >> 8); }
uint8_t Low(uint16_t value) { return static_cast<uint8_t>(value); }

bool Mode101Offered(const Machine& machine, uint16_t mode) {
  return mode == VbeMode640x480 && machine.vbe.settings.mode101Available;
}

// The VBE 1.2 mode information block of mode 101h.
void FillModeInformation(const VbeSettings& settings, uint8_t* block) {
  std::memset(block, 0, VbeModeInfoBytes);
  WriteLe16(block + 0, 0x001B);  // supported, extended information, colour, graphics
  block[2] = 0x07;               // window A: present, readable, writable
  block[3] = 0x00;               // window B: not present
  WriteLe16(block + 4, settings.granularityKb);
  WriteLe16(block + 6, 64);      // window size in KB
  WriteLe16(block + 8, 0xA000);  // window A segment
  WriteLe16(block + 10, 0x0000);
  WriteLe32(block + 12, 0);    // no real-mode window function
  WriteLe16(block + 16, 640);  // bytes per scan line
  WriteLe16(block + 18, 640);
  WriteLe16(block + 20, 480);
  block[22] = 8;   // character cell width
  block[23] = 16;  // character cell height
  block[24] = 1;   // planes
  block[25] = 8;   // bits per pixel
  block[26] = 1;   // banks
  block[27] = 4;   // memory model: packed pixel
  block[28] = 0;   // bank size
  block[29] = 0;   // image pages beyond the first
  block[30] = 1;   // reserved, 1 in VBE 1.2
}

void SetVbeMode(Machine& machine, VideoCall& call) {
  constexpr uint16_t KeepMemory = 0x8000;
  const uint16_t mode = call.bx & 0x7FFF;
  if (!Mode101Offered(machine, mode)) {
    call.ax = VbeFailure;
    return;
  }
  machine.vbe.modeActive = true;
  machine.vbe.windowPosition[0] = machine.vbe.windowPosition[1] = 0;
  machine.graphics.graphicsMode = true;
  if ((call.bx & KeepMemory) == 0) ClearVbeFrame(machine.memory);
  LoadDefaultPalette(machine.dac);
  call.ax = VbeSuccess;
}

// 4F05h: BH = 0 sets, BH = 1 reads the position of window BL in DX.
void ControlWindow(Machine& machine, VideoCall& call) {
  const uint8_t window = Low(call.bx);
  const uint8_t subfunction = High(call.bx);
  if (window > 1 || subfunction > 1) {
    call.ax = VbeFailure;
    return;
  }
  if (subfunction == 0)
    machine.vbe.windowPosition[window] = call.dx;
  else
    call.dx = machine.vbe.windowPosition[window];
  call.ax = VbeSuccess;
}

// 4F01h needs a real-mode buffer: only through DPMI 0300h.
void ReturnModeInformation(Machine& machine, VideoCall& call) {
  if (call.buffer == nullptr || !Mode101Offered(machine, call.cx)) {
    call.ax = VbeFailure;
    return;
  }
  FillModeInformation(machine.vbe.settings, call.buffer);
  call.ax = VbeSuccess;
}

void RunVbe(Machine& machine, VideoCall& call) {
  ++machine.counters.vbeCalls;
  switch (Low(call.ax)) {
    case 0x01: ReturnModeInformation(machine, call); break;
    case 0x02: SetVbeMode(machine, call); break;
    case 0x05: ControlWindow(machine, call); break;
    default:
      ++machine.counters.unknownServices;
      call.ax = VbeFailure;
      break;
  }
}

}  // namespace

uint32_t WindowStepBytes(const VbeSettings& settings) {
  const uint32_t granularity = settings.granularityKb == 0 ? 64 : settings.granularityKb;
  return granularity * 1024;
}

bool SetBiosMode(Machine& machine, uint8_t mode) {
  switch (mode) {
    case 0x03: LoadMode(machine, TextMode3); return true;
    case 0x13: LoadMode(machine, GraphicsMode13); return true;
    default: return false;
  }
}

void RunVideoBios(Machine& machine, VideoCall& call) {
  ++machine.counters.videoInterruptCalls;
  switch (High(call.ax)) {
    case 0x00:
      if (!SetBiosMode(machine, Low(call.ax))) ++machine.counters.unknownServices;
      break;
    case 0x4F: RunVbe(machine, call); break;
    default: ++machine.counters.unknownServices; break;
  }
}

}  // namespace platform
