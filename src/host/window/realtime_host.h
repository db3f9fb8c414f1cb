// The real-time host: the show in an SDL2 window with sound, in real time.
#pragma once

namespace host {

// The status when no window can be shown (no display, or the window would not
// open): `make run` then renders the show into a video file instead.
constexpr int NoDisplayStatus = 3;

int RunShowInWindow(int argc, char** argv);

}  // namespace host
