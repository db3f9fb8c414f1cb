// The keyboard abort: a handler on vector 9 that ends the show on Esc and
// swallows every other key.
#pragma once

#include "platform/pc.h"

void InstallKeyboardHandler();
void RestoreKeyboardHandler();
void KeyboardHandler();

// Whether the handler is on vector 9 now (so a fatal exit knows to restore it).
bool KeyboardHandlerInstalled();
void ResetKeyboardHandler();
