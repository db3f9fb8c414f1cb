// The still picture of palette P2: a lighthouse on a night coast.
#pragma once

#include "content/writers/data_file_writer.h"

namespace content {

// P2 and C2.
void MakeCoastArt(DataBlockSet& blocks);

}  // namespace content
