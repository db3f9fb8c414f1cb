// The VGA CRT controller, ports 3D4h (index) and 3D5h (data), registers
// 00h-18h, and the screen geometry they select.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct CrtcRegisters {
  uint8_t index = 0;
  uint8_t horizontalTotal = 0;          // 00h
  uint8_t horizontalDisplayEnd = 0;     // 01h: character clocks shown, minus 1
  uint8_t startHorizontalBlanking = 0;  // 02h
  uint8_t endHorizontalBlanking = 0;    // 03h
  uint8_t startHorizontalRetrace = 0;   // 04h
  uint8_t endHorizontalRetrace = 0;     // 05h
  uint8_t verticalTotal = 0;            // 06h
  uint8_t overflow = 0;                 // 07h: bit 1 = bit 8, bit 6 = bit 9 of the vertical display end
  uint8_t presetRowScan = 0;            // 08h
  uint8_t maximumScanLine = 0;          // 09h: bits 0-4 scan lines per row minus 1, bit 7 double scan
  uint8_t cursorStart = 0;              // 0Ah
  uint8_t cursorEnd = 0;                // 0Bh
  uint8_t startAddressHigh = 0;         // 0Ch
  uint8_t startAddressLow = 0;          // 0Dh
  uint8_t cursorLocationHigh = 0;       // 0Eh
  uint8_t cursorLocationLow = 0;        // 0Fh
  uint8_t verticalRetraceStart = 0;     // 10h
  uint8_t verticalRetraceEnd = 0;       // 11h: bit 7 protects registers 00h-07h from writes
  uint8_t verticalDisplayEnd = 0;       // 12h: low 8 bits of the last displayed scan line
  uint8_t offset = 0;                   // 13h: row length in words (unchained: 2 x offset bytes)
  uint8_t underlineLocation = 0;        // 14h: bit 6 doubleword addressing
  uint8_t startVerticalBlanking = 0;    // 15h
  uint8_t endVerticalBlanking = 0;      // 16h
  uint8_t modeControl = 0;              // 17h
  uint8_t lineCompare = 0;              // 18h
};

constexpr int CrtcRegisterCount = 0x19;
constexpr uint8_t CrtcVerticalRetraceEndIndex = 0x11;
constexpr uint8_t CrtcOffsetIndex = 0x13;

void WriteCrtcIndex(CrtcRegisters& crtc, uint8_t value);
// Writes the register the index selects. While bit 7 of 11h is set, writes
// to 00h-07h are ignored (real cards still take bit 4 of 07h; not modelled).
// Indices without a register are ignored.
void WriteCrtcData(CrtcRegisters& crtc, uint8_t value);
uint8_t ReadCrtcData(const CrtcRegisters& crtc);
uint8_t CrtcRegisterAt(const CrtcRegisters& crtc, uint8_t index);
// Registers 00h-18h in order, as the video BIOS programs them (unprotected).
void LoadCrtc(CrtcRegisters& crtc, const std::array<uint8_t, CrtcRegisterCount>& values);

uint16_t StartAddress(const CrtcRegisters& crtc);
// In the 256-colour modes a character clock is 4 pixels wide.
int32_t DisplayWidth(const CrtcRegisters& crtc);
// Displayed scan lines, divided into rows of (09h bits 0-4) + 1 lines and
// halved again by double scanning.
int32_t DisplayHeight(const CrtcRegisters& crtc);

}  // namespace platform
