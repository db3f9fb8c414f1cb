// Display mode switches through the video BIOS (interrupt 10h, function 00h).
#pragma once

#include <cstdint>

constexpr uint8_t TextMode = 0x03;
constexpr uint8_t GraphicsMode13h = 0x13;

void SetVideoMode(uint8_t mode);
