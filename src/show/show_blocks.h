// Every block of data.dt1 and the three work blocks, owned by the entry point
// from start-up to shutdown.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "show/data_file.h"
#include "show/data_layout.h"

class Scene;

class ShowBlocks {
 public:
  // The block (block::P0, block::W0, ...), once loaded.
  uint8_t* Get(BlockId id) const { return blocks_[id.number].get(); }
  // The block of a name found at run time ("P0", "W0", ...); nullptr for a
  // name that is no block.
  uint8_t* Named(std::string_view name) const;

  // Reads every block in stream order, each allocated just before it is
  // read, the two scenes loaded at their places, the work blocks allocated
  // at theirs. Returns an empty string, or the line that says why the data
  // cannot be used.
  std::string LoadAll(DataFile& file, Scene& firstScene, Scene& secondScene);

  // Releases every block in the shutdown order: the single and work blocks,
  // then the palettes, then A0 ... A9, B0 ... B13 and C0 ... C7.
  void ReleaseAll();

 private:
  uint8_t* Allocate(std::unique_ptr<uint8_t[]>& slot, int32_t bytes);

  std::array<std::unique_ptr<uint8_t[]>, BlockIdCount> blocks_;
};
