// The texture and shade-table references that the face draws and the floor
// and landscape effects read, set by the scene sequence and the effects'
// preparations. They refer to blocks the entry point owns.
#pragma once

#include <cstdint>

extern const uint8_t* TextureSlot[3];
extern const uint8_t* ShadeTable;
