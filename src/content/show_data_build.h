// Makes every block of data.dt1 with the generators, several at once.
#pragma once

#include <functional>
#include <string>

#include "content/writers/data_file_writer.h"

namespace content {

// Called after each generator finishes, with its name, how many are done and
// how many there are (from the thread that joins them, in a fixed order).
using BuildProgress = std::function<void(const std::string& job, int done, int total)>;

// Every block, the same bytes on every run: the generators run on their own
// threads but each writes only its own blocks.
DataBlockSet BuildDataBlocks(const BuildProgress& progress = {});

}  // namespace content
