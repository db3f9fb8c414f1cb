// The textured band of palette P4: a ribbon of coral scales rolling over a
// dim reef. Its maps (E1, E2, F) also shape the glass band.
#pragma once

#include "content/writers/data_file_writer.h"

namespace content {

// P4, A2 (mix table), B6 (per-row colours), C1 (backdrop), E1 (scales, 0
// for holes), E2 (relief: across the band, and each scale's dome), F (row
// shades: a lit cylinder).
void MakeReefArt(DataBlockSet& blocks);

}  // namespace content
