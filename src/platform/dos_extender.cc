/*
 * Hands out blocks of 16-byte paragraphs by segment, with a map of the taken ones as the only
 * bookkeeping.
 */
#include "platform/dos_extender.h"

#include <cstring>

namespace platform {

uint16_t AllocateDosBlock(DosMemory& memory, uint16_t paragraphs) {
  if (paragraphs == 0) return 0;
  constexpr uint32_t EndSegment = ConventionalMemoryBytes / 16;
  uint32_t candidate = FirstFreeSegment;
  // The map is sorted by segment, so candidate is always the end of the previous block and each
  // hole is tested in turn.
  for (const auto& [segment, size] : memory.blocks) {
    if (candidate + paragraphs <= segment) break;
    candidate = segment + size;
  }
  if (candidate + paragraphs > EndSegment) return 0;
  memory.blocks[static_cast<uint16_t>(candidate)] = paragraphs;
  return static_cast<uint16_t>(candidate);
}

void FreeDosBlock(DosMemory& memory, uint16_t segment) { memory.blocks.erase(segment); }

void ResetDosMemory(DosMemory& memory) {
  memory.blocks.clear();
  std::memset(memory.bytes, 0, sizeof memory.bytes);
}

}  // namespace platform
