// data.dt1 as the show reads it: the run-length stream decoded, every block
// read and both 3D scenes loaded at their places, whatever the bytes say.
#include <cstddef>
#include <cstdint>

#include "engine3d/scene.h"
#include "memory_file.h"
#include "show/data_file.h"
#include "show/show_blocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static fuzz::MemoryFile input;
  DataFile file;
  if (!file.Open(input.Hold(bytes, size))) return 0;
  ShowBlocks blocks;
  FlightScene first;
  Scene second;
  blocks.LoadAll(file, first, second);
  return 0;
}
