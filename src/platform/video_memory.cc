#include "platform/video_memory.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {
namespace {

// One source byte per window offset; `Source` yields the byte for position k.
template <typename Source>
void Route(VideoMemory& memory, const WindowRoute& route, uint32_t offset, uint32_t count, Source source) {
  switch (route.kind) {
    case WindowRoute::Kind::Chain4:
      for (uint32_t k = 0; k < count; ++k) {
        const uint32_t i = offset + k;
        memory.planes[i & 3][i & ~3u] = source(k);
      }
      break;
    case WindowRoute::Kind::Planes:
      for (int plane = 0; plane < 4; ++plane) {
        if ((route.mapMask >> plane & 1) == 0) continue;
        uint8_t* target = memory.planes[plane] + offset;
        for (uint32_t k = 0; k < count; ++k) target[k] = source(k);
      }
      break;
    case WindowRoute::Kind::VbeFrame: {
      const uint32_t start = route.vbeOffset + offset;
      if (start >= VbeFrameBytes) break;
      const uint32_t fitting = std::min(count, VbeFrameBytes - start);
      for (uint32_t k = 0; k < fitting; ++k) memory.vbeFrame[start + k] = source(k);
      break;
    }
  }
}

// The frame copy of mode 13h, dwords at an aligned offset: byte p of each
// dword goes to plane p at the dword's offset, so the block splits into four
// streams of every fourth byte, one per plane, filled in one pass. The other
// three bytes of each plane dword stay as they were.
void WriteChain4Dwords(VideoMemory& memory, uint32_t offset, const uint32_t* source, uint32_t dwordCount) {
  uint8_t* const planes[4] = {memory.planes[0] + offset, memory.planes[1] + offset, memory.planes[2] + offset,
                              memory.planes[3] + offset};
  for (uint32_t d = 0; d < dwordCount; ++d) {
    const uint32_t pixels = source[d];
    for (uint32_t plane = 0; plane < 4; ++plane) {
      uint32_t word;
      std::memcpy(&word, planes[plane] + 4 * d, 4);
      word = (word & 0xFFFFFF00u) | ((pixels >> (8 * plane)) & 0xFFu);
      std::memcpy(planes[plane] + 4 * d, &word, 4);
    }
  }
}

// A block that covers every byte of the held one replaces it unrouted.
void HoldChain4Dwords(VideoMemory& memory, uint32_t offset, const uint32_t* source, uint32_t byteCount) {
  HeldChain4Block& held = memory.held;
  const bool coversHeld = offset <= held.offset && held.offset + held.byteCount <= offset + byteCount;
  if (!coversHeld) SettlePlanes(memory);
  held.offset = offset;
  held.byteCount = byteCount;
  std::memcpy(held.dwords, source, byteCount);
}

}  // namespace

void WriteWindow(VideoMemory& memory, const WindowRoute& route, uint32_t offset, const uint8_t* source,
                 uint32_t count) {
  SettlePlanes(memory);
  Route(memory, route, offset, count, [source](uint32_t k) { return source[k]; });
}

void WriteWindowDwords(VideoMemory& memory, const WindowRoute& route, uint32_t offset, const uint32_t* source,
                       uint32_t byteCount) {
  if (route.kind == WindowRoute::Kind::Chain4 && (offset & 3) == 0 && (byteCount & 3) == 0 &&
      std::endian::native == std::endian::little) {
    HoldChain4Dwords(memory, offset, source, byteCount);
    return;
  }
  SettlePlanes(memory);
  Route(memory, route, offset, byteCount,
        [source](uint32_t k) { return static_cast<uint8_t>(source[k >> 2] >> (8 * (k & 3))); });
}

void FillWindow(VideoMemory& memory, const WindowRoute& route, uint32_t offset, uint8_t value, uint32_t count) {
  SettlePlanes(memory);
  Route(memory, route, offset, count, [value](uint32_t) { return value; });
}

void ClearPlanes(VideoMemory& memory) {
  memory.held.byteCount = 0;
  std::memset(memory.planes, 0, sizeof memory.planes);
}

void SettlePlanes(VideoMemory& memory) {
  HeldChain4Block& held = memory.held;
  if (held.byteCount == 0) return;
  WriteChain4Dwords(memory, held.offset, held.dwords, held.byteCount / 4);
  held.byteCount = 0;
}

void ClearVbeFrame(VideoMemory& memory) { std::memset(memory.vbeFrame, 0, sizeof memory.vbeFrame); }

}  // namespace platform
