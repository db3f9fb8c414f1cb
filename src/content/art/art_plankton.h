// The interference scene of palette P9: glowing plankton cells. The palette
// is laid out so that bits 2 to 5 of an index are the cell's height.
#pragma once

#include "content/writers/data_file_writer.h"

namespace content {

// P9 (four hues of 64 entries, brightness rising with the index), A5 (shade
// table) and B9 (cells: index = hue * 64 + height * 4 + a finer step).
void MakePlanktonArt(DataBlockSet& blocks);

}  // namespace content
