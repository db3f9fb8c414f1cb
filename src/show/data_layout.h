// The blocks of data.dt1 in stream order, with their decoded sizes: the one
// description that the show's loader, the content writer and the checker share.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

enum class BlockKind : uint8_t { Fixed, Scene };

struct BlockLayout {
  std::string_view name;
  int32_t bytes;  // decoded size; 0 for a scene block, whose size is its content's
  BlockKind kind;
};

constexpr int32_t PaletteBytes = 768;
constexpr int32_t MapBytes = 65536;
constexpr int32_t PictureBytes = 64000;
constexpr int32_t SpriteStripBytes = 29304;
constexpr int32_t BandMapBytes = 131072;
constexpr int32_t RowShadeBytes = 51200;
constexpr int32_t PlanarPicture240Bytes = 86400;
constexpr int32_t SkyPictureBytes = 65536;
constexpr int32_t HighResolutionPictureBytes = 307200;
constexpr int32_t PlanarPicture360Bytes = 129600;

constexpr int32_t PaletteCount = 15;
constexpr int32_t MapACount = 10;
constexpr int32_t MapBCount = 14;
constexpr int32_t PictureCount = 8;

// Names of the indexed families.
constexpr std::array<std::string_view, PaletteCount> PaletteNames = {
    "P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10", "P11", "P12", "P13", "P14"};
constexpr std::array<std::string_view, MapACount> MapANames = {"A0", "A1", "A2", "A3", "A4",
                                                               "A5", "A6", "A7", "A8", "A9"};
constexpr std::array<std::string_view, MapBCount> MapBNames = {
    "B0", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10", "B11", "B12", "B13"};
constexpr std::array<std::string_view, PictureCount> PictureNames = {"C0", "C1", "C2", "C3",
                                                                     "C4", "C5", "C6", "C7"};

constexpr std::string_view FirstSceneName = "first 3D scene";
constexpr std::string_view SecondSceneName = "second 3D scene";

// Every block of the stream, in order (60 blocks: 47 palettes, maps and pictures, then 11 single blocks and the 2 scenes).
constexpr std::array<BlockLayout, 60> DataBlocks = [] {
  std::array<BlockLayout, 60> blocks{};
  size_t n = 0;
  for (auto name : PaletteNames) blocks[n++] = {name, PaletteBytes, BlockKind::Fixed};
  for (auto name : MapANames) blocks[n++] = {name, MapBytes, BlockKind::Fixed};
  for (auto name : MapBNames) blocks[n++] = {name, MapBytes, BlockKind::Fixed};
  for (auto name : PictureNames) blocks[n++] = {name, PictureBytes, BlockKind::Fixed};
  blocks[n++] = {FirstSceneName, 0, BlockKind::Scene};
  blocks[n++] = {"D", SpriteStripBytes, BlockKind::Fixed};
  blocks[n++] = {"E1", BandMapBytes, BlockKind::Fixed};
  blocks[n++] = {"E2", BandMapBytes, BlockKind::Fixed};
  blocks[n++] = {"F", RowShadeBytes, BlockKind::Fixed};
  blocks[n++] = {"G", PlanarPicture240Bytes, BlockKind::Fixed};
  blocks[n++] = {"H", SkyPictureBytes, BlockKind::Fixed};
  blocks[n++] = {SecondSceneName, 0, BlockKind::Scene};
  blocks[n++] = {"V", HighResolutionPictureBytes, BlockKind::Fixed};
  blocks[n++] = {"K1", PictureBytes, BlockKind::Fixed};
  blocks[n++] = {"K2", PictureBytes, BlockKind::Fixed};
  blocks[n++] = {"K3", PictureBytes, BlockKind::Fixed};
  blocks[n++] = {"Q", PlanarPicture360Bytes, BlockKind::Fixed};
  return blocks;
}();

constexpr int64_t FixedBlockBytes = [] {
  int64_t sum = 0;
  for (const auto& block : DataBlocks) sum += block.bytes;
  return sum;
}();
static_assert(FixedBlockBytes == 3219768);

// Position of a block in DataBlocks by its name; DataBlocks.size() when unknown.
constexpr size_t BlockNumber(std::string_view name) {
  for (size_t i = 0; i < DataBlocks.size(); ++i) {
    if (DataBlocks[i].name == name) return i;
  }
  return DataBlocks.size();
}

// Work blocks: allocated in the load order, never read from the file.
constexpr int32_t WorkBlock0Bytes = 131072;  // after H
constexpr int32_t WorkBlock12Bytes = 65536;  // W1 and W2, after K3
constexpr std::array<std::string_view, 3> WorkBlockNames = {"W0", "W1", "W2"};

// A block the show reads: its number in DataBlocks, or for the work blocks
// W0 ... W2 the numbers after those.
struct BlockId {
  size_t number;
};
constexpr size_t BlockIdCount = DataBlocks.size() + WorkBlockNames.size();

// One of the two 3D scene blocks: its number in DataBlocks. The show loads
// it into a scene and never reads its bytes, so it is no BlockId.
struct SceneBlockId {
  size_t number;
};

// The name a block has in data.dt1, or W0 ... W2 for a work block.
constexpr std::string_view BlockName(BlockId id) {
  return id.number < DataBlocks.size() ? DataBlocks[id.number].name : WorkBlockNames[id.number - DataBlocks.size()];
}

// Position in DataBlocks of a block named in the code; a name that is not a
// block of the table of that kind does not compile.
consteval size_t BlockNumberOfKind(std::string_view name, BlockKind kind) {
  const size_t number = BlockNumber(name);
  if (number == DataBlocks.size() || DataBlocks[number].kind != kind) throw "not a block of data.dt1 of that kind";
  return number;
}

// The id of a block named in the code: a name that is not a block of the
// table, or a scene, does not compile.
consteval BlockId BlockNamed(std::string_view name) {
  for (size_t i = 0; i < WorkBlockNames.size(); ++i) {
    if (WorkBlockNames[i] == name) return {DataBlocks.size() + i};
  }
  return {BlockNumberOfKind(name, BlockKind::Fixed)};
}

// Every block by the name it has in data.dt1, and the two 3D scene blocks.
namespace block {
inline constexpr BlockId P0 = BlockNamed("P0"), P1 = BlockNamed("P1"), P2 = BlockNamed("P2"),
                         P3 = BlockNamed("P3"), P4 = BlockNamed("P4"), P5 = BlockNamed("P5"),
                         P6 = BlockNamed("P6"), P7 = BlockNamed("P7"), P8 = BlockNamed("P8"),
                         P9 = BlockNamed("P9"), P10 = BlockNamed("P10"), P11 = BlockNamed("P11"),
                         P12 = BlockNamed("P12"), P13 = BlockNamed("P13"), P14 = BlockNamed("P14");
inline constexpr BlockId A0 = BlockNamed("A0"), A1 = BlockNamed("A1"), A2 = BlockNamed("A2"),
                         A3 = BlockNamed("A3"), A4 = BlockNamed("A4"), A5 = BlockNamed("A5"),
                         A6 = BlockNamed("A6"), A7 = BlockNamed("A7"), A8 = BlockNamed("A8"),
                         A9 = BlockNamed("A9");
inline constexpr BlockId B0 = BlockNamed("B0"), B1 = BlockNamed("B1"), B2 = BlockNamed("B2"),
                         B3 = BlockNamed("B3"), B4 = BlockNamed("B4"), B5 = BlockNamed("B5"),
                         B6 = BlockNamed("B6"), B7 = BlockNamed("B7"), B8 = BlockNamed("B8"),
                         B9 = BlockNamed("B9"), B10 = BlockNamed("B10"), B11 = BlockNamed("B11"),
                         B12 = BlockNamed("B12"), B13 = BlockNamed("B13");
inline constexpr BlockId C0 = BlockNamed("C0"), C1 = BlockNamed("C1"), C2 = BlockNamed("C2"),
                         C3 = BlockNamed("C3"), C4 = BlockNamed("C4"), C5 = BlockNamed("C5"),
                         C6 = BlockNamed("C6"), C7 = BlockNamed("C7");
inline constexpr BlockId D = BlockNamed("D"), E1 = BlockNamed("E1"), E2 = BlockNamed("E2"),
                         F = BlockNamed("F"), G = BlockNamed("G"), H = BlockNamed("H"),
                         V = BlockNamed("V"), K1 = BlockNamed("K1"), K2 = BlockNamed("K2"),
                         K3 = BlockNamed("K3"), Q = BlockNamed("Q");
inline constexpr BlockId W0 = BlockNamed("W0"), W1 = BlockNamed("W1"), W2 = BlockNamed("W2");
inline constexpr SceneBlockId FirstScene = {BlockNumberOfKind(FirstSceneName, BlockKind::Scene)},
                              SecondScene = {BlockNumberOfKind(SecondSceneName, BlockKind::Scene)};
}  // namespace block
