/*
 * Shows a 640x480 picture by copying it in 64 KB pieces through the video window, moving the bank
 * before each piece. The mode query fills modeInfo, whose granularity turns a bank number into a
 * window position, so it has to run before the banks are moved. If the query fails, the smaller
 * picture goes to a planar mode instead.
 */
#include "display/vesa_screen.h"

#include <algorithm>
#include <cstring>

#include "common/little_endian.h"
#include "common/wrap32.h"
#include "display/planar_modes.h"
#include "platform/pc.h"

namespace {

constexpr uint32_t VbeSuccess = 0x004F;
constexpr uint16_t ModeInfoParagraphs = VesaModeInfoBytes / 16;
constexpr uint8_t VideoBiosInterrupt = 0x10;
constexpr int32_t BankBytes = 65536;
constexpr int32_t PictureBanks = 5;

// 4F05h, BH = 0: moves window A (BL = 0) and then window B (BL = 1).
void PositionWindows(uint16_t position) {
  for (uint32_t window = 0; window < 2; ++window) {
    platform::Registers registers;
    registers.eax = 0x4F05;
    registers.ebx = window;
    registers.edx = position;
    platform::VideoInterrupt(registers);
  }
}

}  // namespace

uint16_t VesaScreen::Granularity() const { return ReadLe16(modeInfo + 4); }

bool VesaScreen::QueryVesaMode(uint32_t mode) {
  // The real-mode BIOS needs a buffer it can address by segment and offset, so the block is
  // borrowed in DOS memory, copied out and freed whether or not the call succeeds.
  const uint16_t segment = platform::AllocateDosMemory(ModeInfoParagraphs);
  if (segment == 0) return false;
  const uint32_t linear = segment * 16u;
  platform::RealModeRegisters registers;
  registers.eax = 0x4F01;
  registers.ecx = mode;
  registers.es = registers.ds = registers.fs = registers.gs = static_cast<uint16_t>(linear / 16);
  registers.edi = linear % 16;
  const bool carried = platform::SimulateRealModeInterrupt(VideoBiosInterrupt, registers);
  // Copied before the status is checked, so a refused mode can still replace the earlier contents.
  if (carried) std::memcpy(modeInfo, platform::ConventionalMemory(linear), VesaModeInfoBytes);
  platform::FreeDosMemory(segment);
  return carried && registers.eax == VbeSuccess;
}

bool VesaScreen::SetVesaMode(uint32_t mode) {
  currentBank = 0;
  platform::Registers registers;
  registers.eax = 0x4F02;
  registers.ebx = mode;
  platform::VideoInterrupt(registers);
  if ((registers.eax & 0xFFFF) != VbeSuccess) {
    currentMode = 0;
    return false;
  }
  // Refreshes the granularity, by which later bank moves divide.
  QueryVesaMode(mode);
  currentBank = 0;
  currentMode = mode;
  PositionWindows(0);
  return true;
}

void VesaScreen::SetVesaBank(int32_t bank) {
  currentBank = bank;
  // A BIOS that reports a granularity of 0 would make the division fault;
  // its window moves in 64 KB steps, so count in those.
  const int32_t granularity = Granularity() == 0 ? 64 : Granularity();
  // With 4 KB granularity, bank 3 goes to 3 * 64 / 4 = 48; with 64 KB it stays 3.
  const int32_t position = bank == 0 ? 0 : Mul32(bank, 64) / granularity;
  PositionWindows(static_cast<uint16_t>(position));
}

void VesaScreen::ShowVesaPicture(const uint8_t* picture640, const uint8_t* picture360, bool& vgaOnly) {
  if (!vgaOnly && !QueryVesaMode(VesaPictureMode)) vgaOnly = true;
  if (vgaOnly) {
    EnterPlanarMode(5);
    UploadPlanarPicture(picture360, 360, 360);
    return;
  }
  SetVesaMode(VesaPictureMode);
  for (int32_t bank = 0; bank < PictureBanks; ++bank) {
    SetVesaBank(bank);
    const int32_t first = bank * BankBytes;
    // The last bank is partial: 307,200 - 4 * 65,536 = 45,056 bytes.
    const int32_t count = std::min(BankBytes, VesaPictureBytes - first);
    platform::WriteVideoMemory(platform::VideoWindowAddress, picture640 + first, static_cast<uint32_t>(count));
  }
}
