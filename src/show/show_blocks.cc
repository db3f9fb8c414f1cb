/*
 * Fills one array of owned buffers from the decoded data stream, data blocks first and work blocks
 * after them. LoadAll follows the layout table in step with the stream, so the table's order must
 * match the file's, and it stops at the first failure. Blocks of the Scene kind go into the two
 * Scene objects, which leaves their slots here null.
 */
#include "show/show_blocks.h"

#include "engine3d/scene.h"

namespace {

const char* const DataFileName = "data.dt1";

std::string EndedInBlock(const DataFile& file, std::string_view block) {
  return std::string(DataFileName) + ": ends after " + std::to_string(file.BytesBeforeEnd()) +
         " decoded bytes, in block " + std::string(block);
}

constexpr BlockId SingleAndWorkBlocks[] = {block::D, block::E1, block::E2, block::F,  block::G,  block::H,  block::W0,
                                           block::V, block::K1, block::K2, block::K3, block::W1, block::W2, block::Q};

}  // namespace

uint8_t* ShowBlocks::Named(std::string_view name) const {
  for (size_t i = 0; i < WorkBlockNames.size(); ++i) {
    if (WorkBlockNames[i] == name) return blocks_[DataBlocks.size() + i].get();
  }
  const size_t number = BlockNumber(name);
  return number < DataBlocks.size() ? blocks_[number].get() : nullptr;
}

uint8_t* ShowBlocks::Allocate(std::unique_ptr<uint8_t[]>& slot, int32_t bytes) {
  // make_unique zeroes the bytes, so the work blocks start out as all zeros. A buffer the slot
  // already held is freed.
  slot = std::make_unique<uint8_t[]>(bytes);
  return slot.get();
}

std::string ShowBlocks::LoadAll(DataFile& file, Scene& firstScene, Scene& secondScene) {
  for (size_t i = 0; i < DataBlocks.size(); ++i) {
    const BlockLayout& layout = DataBlocks[i];
    if (layout.kind == BlockKind::Scene) {
      Scene& scene = i == block::FirstScene.number ? firstScene : secondScene;
      std::string error;
      const int loaded = scene.Load(file, &error);
      // Tested before the load result, so data that ends inside a scene is reported as cut short
      // and not by the scene's own error.
      if (file.PassedEnd()) return EndedInBlock(file, layout.name);
      if (!loaded) return std::string(DataFileName) + ": " + std::string(layout.name) + ", " + error;
      continue;
    }
    file.Read(Allocate(blocks_[i], layout.bytes), layout.bytes);
    if (file.PassedEnd()) return EndedInBlock(file, layout.name);
    if (i == block::H.number) Allocate(blocks_[block::W0.number], WorkBlock0Bytes);
    if (i == block::K3.number) {
      Allocate(blocks_[block::W1.number], WorkBlock12Bytes);
      Allocate(blocks_[block::W2.number], WorkBlock12Bytes);
    }
  }
  return {};
}

void ShowBlocks::ReleaseAll() {
  // Resetting an empty slot does nothing, so this also works after a LoadAll that stopped halfway.
  for (BlockId id : SingleAndWorkBlocks) blocks_[id.number].reset();
  for (std::string_view name : PaletteNames) blocks_[BlockNumber(name)].reset();
  for (std::string_view name : MapANames) blocks_[BlockNumber(name)].reset();
  for (std::string_view name : MapBNames) blocks_[BlockNumber(name)].reset();
  for (std::string_view name : PictureNames) blocks_[BlockNumber(name)].reset();
}
