// The VGA sequencer, ports 3C4h (index) and 3C5h (data).
#pragma once

#include <array>
#include <cstdint>

namespace platform {

struct SequencerRegisters {
  uint8_t index = 0;
  uint8_t reset = 0;         // 00h: bit 0 asynchronous, bit 1 synchronous reset when clear
  uint8_t clockingMode = 0;  // 01h
  uint8_t mapMask = 0;       // 02h: the planes an unchained CPU write reaches
  uint8_t characterMap = 0;  // 03h
  // 04h: bit 3 chain-4 (CPU address bits 0-1 pick the plane), bit 2 odd/even
  // addressing off, bit 1 memory beyond 64 KB present.
  uint8_t memoryMode = 0;
};

constexpr uint8_t SequencerMapMaskIndex = 2;
constexpr uint8_t SequencerMemoryModeIndex = 4;
constexpr int SequencerRegisterCount = 5;

inline bool Chain4(const SequencerRegisters& sequencer) { return (sequencer.memoryMode & 0x08) != 0; }

void WriteSequencerIndex(SequencerRegisters& sequencer, uint8_t value);
// Writes the register the index selects; indices without a register are ignored.
void WriteSequencerData(SequencerRegisters& sequencer, uint8_t value);
// Reads the register the index selects; 0xFF for indices without a register.
uint8_t ReadSequencerData(const SequencerRegisters& sequencer);
uint8_t SequencerRegisterAt(const SequencerRegisters& sequencer, uint8_t index);
// Registers 00h-04h in order, as the video BIOS programs them for a mode.
void LoadSequencer(SequencerRegisters& sequencer, const std::array<uint8_t, SequencerRegisterCount>& values);

}  // namespace platform
