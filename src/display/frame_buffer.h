// The 320x200 back buffer every mode 13h scene draws into, its row table,
// the clip window and the copy to the screen.
#pragma once

#include <cstdint>

constexpr int32_t ScreenWidth = 320;
constexpr int32_t ScreenHeight = 200;
constexpr int32_t FrameBytes = ScreenWidth * ScreenHeight;

struct ClipRectangle {
  int32_t left, right, top, bottom, width, height;
};

extern uint8_t* BackBuffer;
// Row y of the back buffer; all drawing reaches a pixel as RowTable[y] + x.
extern uint8_t* RowTable[ScreenHeight];
extern ClipRectangle ClipWindow;
// Physical address of the visible mode 13h frame.
extern uint32_t ScreenBase;

// Returns 1, or 0 when the buffer cannot be allocated (then nothing else changes).
int CreateBackBuffer();
void ReleaseBackBuffer();
// Copies the whole back buffer to the screen.
void PresentFrame();
