/*
 * Keeps the CRT controller's registers as named fields and reaches them by number through one
 * table of member pointers, shared by port writes, reads and the BIOS load. The screen geometry is
 * worked out from the fields at each call, so a register write shows in the next result.
 */
#include "platform/crt_controller.h"

namespace platform {
namespace {

using Field = uint8_t CrtcRegisters::*;
// The position in the table is the register number, so the order must stay 00h-18h. The entries
// share one type, so a swapped pair would still compile and silently redirect writes.
constexpr Field CrtcFields[CrtcRegisterCount] = {&CrtcRegisters::horizontalTotal,
                                                 &CrtcRegisters::horizontalDisplayEnd,
                                                 &CrtcRegisters::startHorizontalBlanking,
                                                 &CrtcRegisters::endHorizontalBlanking,
                                                 &CrtcRegisters::startHorizontalRetrace,
                                                 &CrtcRegisters::endHorizontalRetrace,
                                                 &CrtcRegisters::verticalTotal,
                                                 &CrtcRegisters::overflow,
                                                 &CrtcRegisters::presetRowScan,
                                                 &CrtcRegisters::maximumScanLine,
                                                 &CrtcRegisters::cursorStart,
                                                 &CrtcRegisters::cursorEnd,
                                                 &CrtcRegisters::startAddressHigh,
                                                 &CrtcRegisters::startAddressLow,
                                                 &CrtcRegisters::cursorLocationHigh,
                                                 &CrtcRegisters::cursorLocationLow,
                                                 &CrtcRegisters::verticalRetraceStart,
                                                 &CrtcRegisters::verticalRetraceEnd,
                                                 &CrtcRegisters::verticalDisplayEnd,
                                                 &CrtcRegisters::offset,
                                                 &CrtcRegisters::underlineLocation,
                                                 &CrtcRegisters::startVerticalBlanking,
                                                 &CrtcRegisters::endVerticalBlanking,
                                                 &CrtcRegisters::modeControl,
                                                 &CrtcRegisters::lineCompare};

constexpr uint8_t LastProtectedIndex = 0x07;

bool WriteProtected(const CrtcRegisters& crtc) { return (crtc.verticalRetraceEnd & 0x80) != 0; }

}  // namespace

void WriteCrtcIndex(CrtcRegisters& crtc, uint8_t value) { crtc.index = value; }

void WriteCrtcData(CrtcRegisters& crtc, uint8_t value) {
  // WriteCrtcIndex stores any byte, so this bound is what keeps the table access in range.
  if (crtc.index >= CrtcRegisterCount) return;
  // Register 11h lies above the protected range, so a write that clears its bit 7 still gets
  // through and unlocks 00h-07h.
  if (crtc.index <= LastProtectedIndex && WriteProtected(crtc)) return;
  crtc.*CrtcFields[crtc.index] = value;
}

uint8_t ReadCrtcData(const CrtcRegisters& crtc) { return CrtcRegisterAt(crtc, crtc.index); }

uint8_t CrtcRegisterAt(const CrtcRegisters& crtc, uint8_t index) {
  // An index without a register reads as FFh.
  return index < CrtcRegisterCount ? crtc.*CrtcFields[index] : 0xFF;
}

void LoadCrtc(CrtcRegisters& crtc, const std::array<uint8_t, CrtcRegisterCount>& values) {
  // Stores straight into the fields, not through WriteCrtcData: protection left on by the previous
  // mode would otherwise drop 00h-07h. Bit 7 of the loaded 11h takes effect for later port writes.
  for (int i = 0; i < CrtcRegisterCount; ++i) crtc.*CrtcFields[i] = values[i];
  crtc.index = CrtcRegisterCount - 1;
}

uint16_t StartAddress(const CrtcRegisters& crtc) {
  return static_cast<uint16_t>((crtc.startAddressHigh << 8) | crtc.startAddressLow);
}

// The register holds the count minus 1: 4Fh gives 80 clocks, 320 pixels.
int32_t DisplayWidth(const CrtcRegisters& crtc) { return (crtc.horizontalDisplayEnd + 1) * 4; }

int32_t DisplayHeight(const CrtcRegisters& crtc) {
  // The last scan line is a 10-bit number split over two registers: 12h = 8Fh with bit 1 of 07h
  // set and bit 6 clear gives 18Fh = 399, so 400 lines.
  const int32_t displayEnd =
      crtc.verticalDisplayEnd | ((crtc.overflow >> 1) & 1) << 8 | ((crtc.overflow >> 6) & 1) << 9;
  // The added 1 keeps the divisor between 1 and 32. With 09h = 41h, 400 lines make 200 rows of 2
  // lines.
  int32_t rows = (displayEnd + 1) / ((crtc.maximumScanLine & 0x1F) + 1);
  if (crtc.maximumScanLine & 0x80) rows /= 2;
  return rows;
}

}  // namespace platform
