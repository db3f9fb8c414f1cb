/*
 * Joins the blocks into a single coded stream, checking the fixed ones on the way.
 */
#include "content/writers/data_file_writer.h"

#include <stdexcept>
#include <string>

#include "content/writers/run_length_writer.h"

namespace content {

std::vector<uint8_t> WriteDataFile(const DataBlockSet& blocks) {
  RunLengthWriter writer;
  for (size_t i = 0; i < DataBlocks.size(); ++i) {
    const BlockLayout& layout = DataBlocks[i];
    // The stream stores no block sizes, so a fixed block of the wrong length would shift every
    // block after it; other kinds pass at any length.
    if (layout.kind == BlockKind::Fixed && blocks[i].size() != static_cast<size_t>(layout.bytes)) {
      throw std::invalid_argument("block " + std::string(layout.name) + " has " + std::to_string(blocks[i].size()) +
                                  " bytes, not " + std::to_string(layout.bytes));
    }
    writer.Write(blocks[i].data(), blocks[i].size());
  }
  std::vector<uint8_t> file{0};  // the leading byte, never decoded
  const std::vector<uint8_t> stream = writer.Finish();
  file.insert(file.end(), stream.begin(), stream.end());
  return file;
}

}  // namespace content
