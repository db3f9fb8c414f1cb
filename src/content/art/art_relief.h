// The two-light scene of palette P11: a bronze plaque with the title in
// relief, lit by two wandering lamps.
#pragma once

#include "content/writers/data_file_writer.h"

namespace content {

// P11, A7 (shade table), K2 (the plaque's colours) and K3 (its heights).
void MakeReliefArt(DataBlockSet& blocks);

}  // namespace content
