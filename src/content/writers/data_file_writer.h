// Writes data.dt1: one leading byte, then every block in stream order as one
// run-length coded stream (runs may cross block boundaries, as the reader's
// state does).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "show/data_layout.h"

namespace content {

// The decoded blocks of data.dt1, one per entry of DataBlocks, in stream order.
using DataBlockSet = std::array<std::vector<uint8_t>, DataBlocks.size()>;

// The file's bytes. Every fixed block must have its size (an empty scene
// block is written as it stands, for malformed fixtures).
std::vector<uint8_t> WriteDataFile(const DataBlockSet& blocks);

}  // namespace content
