// Conventional memory below A0000h and the DPMI host's DOS memory blocks
// (function 0100h allocate, 0101h free).
#pragma once

#include <cstdint>
#include <map>

namespace platform {

constexpr uint32_t ConventionalMemoryBytes = 0xA0000;
// The first paragraph a DOS block may take (below it: DOS and the program).
constexpr uint16_t FirstFreeSegment = 0x1000;

struct DosMemory {
  uint8_t bytes[ConventionalMemoryBytes];
  std::map<uint16_t, uint16_t> blocks;  // segment -> paragraphs
};

// First fit; 0 when no hole is large enough (or for 0 paragraphs).
uint16_t AllocateDosBlock(DosMemory& memory, uint16_t paragraphs);
void FreeDosBlock(DosMemory& memory, uint16_t segment);
void ResetDosMemory(DosMemory& memory);

}  // namespace platform
