#include "show/show_blocks.h"

#include "engine3d/scene.h"

namespace {

const char* const DataFileName = "data.dt1";

std::string EndedInBlock(const DataFile& file, std::string_view block) {
  return std::string(DataFileName) + ": ends after " + std::to_string(file.BytesBeforeEnd()) +
         " decoded bytes, in block " + std::string(block);
}

constexpr std::array<std::string_view, 14> SingleAndWorkBlocks = {
    "D", "E1", "E2", "F", "G", "H", "W0", "V", "K1", "K2", "K3", "W1", "W2", "Q"};

}  // namespace

uint8_t* ShowBlocks::Get(std::string_view name) const {
  if (name == "W0") return work0_.get();
  if (name == "W1") return work1_.get();
  if (name == "W2") return work2_.get();
  const size_t number = BlockNumber(name);
  return number < blocks_.size() ? blocks_[number].get() : nullptr;
}

uint8_t* ShowBlocks::Allocate(std::unique_ptr<uint8_t[]>& slot, int32_t bytes) {
  slot = std::make_unique<uint8_t[]>(bytes);
  return slot.get();
}

std::string ShowBlocks::LoadAll(DataFile& file, Scene& firstScene, Scene& secondScene) {
  for (size_t i = 0; i < DataBlocks.size(); ++i) {
    const BlockLayout& layout = DataBlocks[i];
    if (layout.kind == BlockKind::Scene) {
      Scene& scene = layout.name == FirstSceneName ? firstScene : secondScene;
      std::string error;
      const int loaded = scene.Load(file, &error);
      if (file.PassedEnd()) return EndedInBlock(file, layout.name);
      if (!loaded) return std::string(DataFileName) + ": " + std::string(layout.name) + ", " + error;
      continue;
    }
    file.Read(Allocate(blocks_[i], layout.bytes), layout.bytes);
    if (file.PassedEnd()) return EndedInBlock(file, layout.name);
    if (layout.name == "H") Allocate(work0_, WorkBlock0Bytes);
    if (layout.name == "K3") {
      Allocate(work1_, WorkBlock12Bytes);
      Allocate(work2_, WorkBlock12Bytes);
    }
  }
  return {};
}

void ShowBlocks::ReleaseAll() {
  for (std::string_view name : SingleAndWorkBlocks) {
    if (name == "W0") work0_.reset();
    else if (name == "W1") work1_.reset();
    else if (name == "W2") work2_.reset();
    else blocks_[BlockNumber(name)].reset();
  }
  for (std::string_view name : PaletteNames) blocks_[BlockNumber(name)].reset();
  for (std::string_view name : MapANames) blocks_[BlockNumber(name)].reset();
  for (std::string_view name : MapBNames) blocks_[BlockNumber(name)].reset();
  for (std::string_view name : PictureNames) blocks_[BlockNumber(name)].reset();
}
