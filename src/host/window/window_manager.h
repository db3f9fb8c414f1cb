// Whether a window manager looks after the show's window. SDL's fullscreen
// on X11 asks the window manager for it; on an X server without one nobody
// answers, yet SDL takes the window for fullscreen and draws for a size it
// does not have. The window then goes fullscreen by itself instead.
#pragma once

#include <SDL.h>

namespace host {

// False only on an X server where no window manager announces itself (no
// _NET_SUPPORTING_WM_CHECK on the root window); true elsewhere, where SDL's
// own fullscreen works.
bool WindowManagerRuns(SDL_Window* window);

}  // namespace host
