// Loaded into `show` with LD_PRELOAD by bench/figures.sh. When the window
// first shows a scan-out (SDL_RenderPresent's second return: the first is
// the window's black clear), it writes to the file PROBE_OUT the
// milliseconds since PROBE_START, the launch time (date +%s%N) in
// nanoseconds.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern "C" void SDL_RenderPresent(void* renderer) {
  using Present = void (*)(void*);
  static const auto present = reinterpret_cast<Present>(dlsym(RTLD_NEXT, "SDL_RenderPresent"));
  static int presents = 0;
  present(renderer);
  if (++presents != 2) return;
  const char* start = std::getenv("PROBE_START");
  const char* out = std::getenv("PROBE_OUT");
  if (start == nullptr || out == nullptr) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const double elapsed = (now.tv_sec * 1e9 + now.tv_nsec - std::strtod(start, nullptr)) / 1e6;
  if (FILE* file = std::fopen(out, "w")) {
    std::fprintf(file, "%.1f\n", elapsed);
    std::fclose(file);
  }
}
