// The real-time host: the show in an SDL2 window with sound, in real time.
#pragma once

namespace host {
int RunShowInWindow(int argc, char** argv);
}
