// The 640x480 picture through VBE mode 101h and its 64 KB bank window, with
// the planar fallback (mode 5, the 360x360 picture) when VGA only is asked
// for or the BIOS does not offer the mode.
#pragma once

#include <cstdint>

constexpr uint32_t VesaPictureMode = 0x101;
constexpr int32_t VesaModeInfoBytes = 256;
constexpr int32_t VesaPictureBytes = 640 * 480;

class VesaScreen {
 public:
  // The VBE mode last set successfully, 0 when none.
  uint32_t currentMode = 0;
  int32_t currentBank = 0;
  // The VBE mode information block of the last query.
  uint8_t modeInfo[VesaModeInfoBytes] = {};

  // True exactly when the BIOS answers the mode information call with 004Fh.
  bool QueryVesaMode(uint32_t mode);
  bool SetVesaMode(uint32_t mode);
  // Moves window A, then window B, so that A0000h shows frame bytes 65,536 x bank on.
  void SetVesaBank(int32_t bank);
  // Shows `picture640` (640x480) in mode 101h, or `picture360` (360x360) in
  // planar mode 5 when `vgaOnly` is set or the mode is refused (which sets it).
  void ShowVesaPicture(const uint8_t* picture640, const uint8_t* picture360, bool& vgaOnly);

  // The window granularity in KB from the mode information (byte 4).
  uint16_t Granularity() const;
};
