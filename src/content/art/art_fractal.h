// The 360x240 still of palette P5: the seahorse valley of the Mandelbrot set.
#pragma once

#include "content/writers/data_file_writer.h"

namespace content {

// P5 and G.
void MakeFractalArt(DataBlockSet& blocks);

}  // namespace content
