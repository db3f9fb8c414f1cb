// The high-resolution highlight in palette P8: pearls on a sunlit sea floor,
// ray traced once for the 640x480 screen (V) and once for the 360x360
// fallback (Q), which the screen stretches to the same 4:3 frame.
#pragma once

#include "content/writers/data_file_writer.h"

namespace content {

// P8, V and Q.
void MakeHighlightArt(DataBlockSet& blocks);

}  // namespace content
