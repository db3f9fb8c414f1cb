// The reference every whole-show figure is held against: for each of the
// show's frames, one table lookup per pixel into a back buffer and one
// 64,000-byte copy of it to a screen, the least a frame of the show can cost.
// Prints the seconds it took.
//
// usage: reference-frames FRAMES
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t FrameBytes = 64000;

// Keeps the compiler from dropping work whose result nobody reads.
void Keep(const void* bytes) { asm volatile("" : : "r"(bytes) : "memory"); }

}  // namespace

int main(int argc, char** argv) {
  const long frames = argc == 2 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (frames <= 0) {
    std::fprintf(stderr, "usage: reference-frames FRAMES\n");
    return 2;
  }
  std::vector<uint8_t> source(FrameBytes), buffer(FrameBytes), screen(FrameBytes);
  uint8_t table[256];
  for (size_t i = 0; i < FrameBytes; ++i) source[i] = static_cast<uint8_t>(i * 7 + i / 320);
  const auto start = std::chrono::steady_clock::now();
  for (long frame = 0; frame < frames; ++frame) {
    for (int i = 0; i < 256; ++i) table[i] = static_cast<uint8_t>(i + frame);  // a new shade each frame
    Keep(table);
    for (size_t i = 0; i < FrameBytes; ++i) buffer[i] = table[source[i]];
    std::memcpy(screen.data(), buffer.data(), FrameBytes);
    Keep(screen.data());
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.4f\n", seconds);
  return 0;
}
