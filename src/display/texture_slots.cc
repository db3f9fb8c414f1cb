/*
 * Defines the shared picture references, null until something binds them.
 */
#include "display/texture_slots.h"

const uint8_t* TextureSlot[3] = {nullptr, nullptr, nullptr};
const uint8_t* ShadeTable = nullptr;
