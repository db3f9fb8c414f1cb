// The wave landscape of palette P6: an evening swell under a dusk sky.
#pragma once

#include "content/writers/data_file_writer.h"

namespace content {

// P6, A3 (shade table, read once with the wave level and again with the
// fog level), B7 (the sea's colour map) and H (the sky, 512 x 128).
void MakeWavesArt(DataBlockSet& blocks);

}  // namespace content
