/*
 * Owns the back buffer and brings it to the screen. CreateBackBuffer allocates it, points RowTable
 * at its rows and opens ClipWindow to the full frame; drawing goes through RowTable, and
 * PresentFrame copies the same memory to ScreenBase. Drawing and PresentFrame need a successful
 * CreateBackBuffer first and must end before ReleaseBackBuffer, which nulls the row pointers.
 */
#include "display/frame_buffer.h"

#include <cstring>
#include <new>

#include "platform/pc.h"

uint8_t* BackBuffer = nullptr;
uint8_t* RowTable[ScreenHeight] = {};
ClipRectangle ClipWindow = {0, 0, 0, 0, 1, 1};
uint32_t ScreenBase = 0;

namespace {
// Held as dwords so that the frame copy moves whole 32-bit words.
uint32_t* BufferStorage = nullptr;
}  // namespace

int CreateBackBuffer() {
  BufferStorage = new (std::nothrow) uint32_t[FrameBytes / 4];
  if (BufferStorage == nullptr) {
    BackBuffer = nullptr;
    return 0;
  }
  uint8_t* start = reinterpret_cast<uint8_t*>(BufferStorage);
  for (int32_t y = 0; y < ScreenHeight; ++y) RowTable[y] = start + ScreenWidth * y;
  for (int32_t y = 0; y < ScreenHeight; ++y) std::memset(RowTable[y], 0, ScreenWidth);
  ScreenBase = platform::VideoWindowAddress;
  // Right and bottom are inclusive: 319 and 199 for a width of 320 and a height of 200.
  ClipWindow = {0, ScreenWidth - 1, 0, ScreenHeight - 1, ScreenWidth, ScreenHeight};
  BackBuffer = start;
  return 1;
}

void ReleaseBackBuffer() {
  // Deleting a null pointer does nothing, so a release after a failed creation or a second release
  // is harmless.
  delete[] BufferStorage;
  BufferStorage = nullptr;
  BackBuffer = nullptr;
  for (auto& row : RowTable) row = nullptr;
  ClipWindow = {0, 0, 0, 0, 1, 1};
}

void PresentFrame() {
  platform::MoveVideoDwords(ScreenBase, BufferStorage, FrameBytes / 4);
  platform::FrameCompleted();
}
