// The opening flight and the bump-mapped floor share palette P0: a deep-sea
// mosaic of gold, teal and coral tiles under cold light.
#pragma once

#include "content/writers/data_file_writer.h"

namespace content {

// P0, A0 (shade table), B0 (environment and light map), B1 (mosaic: the
// flight object's surface and the floor's colours), B2 (background tiles),
// B10 (spotlight map), B12 (floor relief).
void MakeFlightArt(DataBlockSet& blocks);

}  // namespace content
