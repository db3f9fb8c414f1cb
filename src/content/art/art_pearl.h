// The second 3D scene in palette P7: a pearl in three rings of gold, silver
// and copper, over a deep-sea backdrop.
#pragma once

#include "content/writers/data_file_writer.h"

namespace content {

// P7, A4 (shade table), B8 (surfaces: four bands of 64 rows, the pearl's
// nacre, then gold, silver and copper for the rings, as the orbit scene's
// texture coordinates expect) and C0 (backdrop).
void MakePearlArt(DataBlockSet& blocks);

}  // namespace content
