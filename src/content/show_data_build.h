// Makes every block of data.dt1 with the generators, several at once.
#pragma once

#include <cstdio>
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

// What `show-data build` tells while it works: on a terminal one line
// rewritten in place, into a log one plain line for each step.
class BuildProgressLines {
 public:
  BuildProgressLines(std::FILE* stream, bool terminal) : stream_(stream), terminal_(terminal) {}
  // A step under way; on a terminal the next line takes its place.
  void Step(const std::string& line);
  // A line that stays: what was made, or why nothing was.
  void Say(const std::string& line);

 private:
  std::FILE* stream_;
  bool terminal_;
};

}  // namespace content
