// The glass band of palette P10: a kelp forest seen through a swinging wave
// of glass.
#pragma once

#include "content/writers/data_file_writer.h"

namespace content {

// P10, A6 (mix table) and K1 (the backdrop the band looks through).
void MakeGlassArt(DataBlockSet& blocks);

}  // namespace content
