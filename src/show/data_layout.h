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

// Names of the indexed families, each with what the show reads it as.
// docs/scenes.md lists the scenes with their blocks and the art that makes them.
constexpr std::array<std::string_view, PaletteCount> PaletteNames = {
    "P0",   // the flight and the bump floor
    "P1",   // the wobbling title scenes and the end card
    "P2",   // the still picture of the night coast
    "P3",   // not read by the show
    "P4",   // the textured band
    "P5",   // the 360x240 picture in planar mode 4
    "P6",   // the wave landscape
    "P7",   // the animated 3D scene
    "P8",   // the 640x480 picture and its 360x360 fallback
    "P9",   // the interference bump mapping
    "P10",  // the glass band
    "P11",  // the two-light bump mapping
    "P12",  // not read by the show
    "P13",  // not read by the show
    "P14",  // not read by the show
};
constexpr std::array<std::string_view, MapACount> MapANames = {
    "A0",  // shade table of P0: the flight's faces and the bump floor
    "A1",  // not read by the show
    "A2",  // mix table of the textured band
    "A3",  // shade table of the wave landscape; the interference bump's second height map
    "A4",  // shade table of the animated 3D scene
    "A5",  // shade table of the interference bump mapping
    "A6",  // mix table of the glass band
    "A7",  // shade table of the two-light bump mapping
    "A8",  // not read by the show
    "A9",  // not read by the show
};
constexpr std::array<std::string_view, MapBCount> MapBNames = {
    "B0",   // environment map of both 3D scenes' faces; light map of the interference bump
    "B1",   // surface of the flight's faces; colour map of the bump floor
    "B2",   // tiles that scroll behind the flight
    "B3",   // the picture the title scenes wobble
    "B4",   // not read by the show
    "B5",   // not read by the show
    "B6",   // row colours of the textured band
    "B7",   // colour map of the wave landscape; the interference bump's first height map
    "B8",   // surface of the animated 3D scene's faces
    "B9",   // texture and heights of the interference bump mapping
    "B10",  // light map of the bump floor and of the two-light bump mapping
    "B11",  // not read by the show
    "B12",  // height map of the bump floor
    "B13",  // not read by the show
};
constexpr std::array<std::string_view, PictureCount> PictureNames = {
    "C0",  // backdrop of the animated 3D scene
    "C1",  // backdrop of the textured band
    "C2",  // the still picture of the night coast
    "C3",  // the title over the wobbling picture
    "C4",  // the second panel over the wobbling picture
    "C5",  // the first panel over the wobbling picture
    "C6",  // the third panel over the wobbling picture
    "C7",  // the fourth panel over the wobbling picture
};

constexpr std::string_view FirstSceneName = "first 3D scene";
constexpr std::string_view SecondSceneName = "second 3D scene";

// Every block of the stream, in order (60 blocks: 47 palettes, maps and pictures, then
// 11 single blocks and the 2 scenes), each with what the show reads it as.
constexpr std::array<BlockLayout, 60> DataBlocks = [] {
  std::array<BlockLayout, 60> blocks{};
  size_t n = 0;
  for (auto name : PaletteNames) blocks[n++] = {name, PaletteBytes, BlockKind::Fixed};
  for (auto name : MapANames) blocks[n++] = {name, MapBytes, BlockKind::Fixed};
  for (auto name : MapBNames) blocks[n++] = {name, MapBytes, BlockKind::Fixed};
  for (auto name : PictureNames) blocks[n++] = {name, PictureBytes, BlockKind::Fixed};
  blocks[n++] = {FirstSceneName, 0, BlockKind::Scene};                // the object of the flight
  blocks[n++] = {"D", SpriteStripBytes, BlockKind::Fixed};            // sprites: the end card, then the emblem
  blocks[n++] = {"E1", BandMapBytes, BlockKind::Fixed};               // texture of both bands, 0 for holes
  blocks[n++] = {"E2", BandMapBytes, BlockKind::Fixed};               // relief of both bands
  blocks[n++] = {"F", RowShadeBytes, BlockKind::Fixed};               // row shades of both bands
  blocks[n++] = {"G", PlanarPicture240Bytes, BlockKind::Fixed};       // the 360x240 picture
  blocks[n++] = {"H", SkyPictureBytes, BlockKind::Fixed};             // the sky above the wave landscape
  blocks[n++] = {SecondSceneName, 0, BlockKind::Scene};               // objects and tracks of the animated 3D scene
  blocks[n++] = {"V", HighResolutionPictureBytes, BlockKind::Fixed};  // the 640x480 picture
  blocks[n++] = {"K1", PictureBytes, BlockKind::Fixed};               // backdrop the glass band looks through
  blocks[n++] = {"K2", PictureBytes, BlockKind::Fixed};               // colours of the two-light bump mapping
  blocks[n++] = {"K3", PictureBytes, BlockKind::Fixed};               // heights of the two-light bump mapping
  blocks[n++] = {"Q", PlanarPicture360Bytes, BlockKind::Fixed};       // the 360x360 fallback of V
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
constexpr std::array<std::string_view, 3> WorkBlockNames = {
    "W0",  // the ray tables' height scale table, which the wave landscape reads
    "W1",  // the bump floor's slopes down the map
    "W2",  // the bump floor's slopes across the map
};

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
inline constexpr BlockId P0 = BlockNamed("P0"), P1 = BlockNamed("P1"), P2 = BlockNamed("P2"), P3 = BlockNamed("P3"),
                         P4 = BlockNamed("P4"), P5 = BlockNamed("P5"), P6 = BlockNamed("P6"), P7 = BlockNamed("P7"),
                         P8 = BlockNamed("P8"), P9 = BlockNamed("P9"), P10 = BlockNamed("P10"), P11 = BlockNamed("P11"),
                         P12 = BlockNamed("P12"), P13 = BlockNamed("P13"), P14 = BlockNamed("P14");
inline constexpr BlockId A0 = BlockNamed("A0"), A1 = BlockNamed("A1"), A2 = BlockNamed("A2"), A3 = BlockNamed("A3"),
                         A4 = BlockNamed("A4"), A5 = BlockNamed("A5"), A6 = BlockNamed("A6"), A7 = BlockNamed("A7"),
                         A8 = BlockNamed("A8"), A9 = BlockNamed("A9");
inline constexpr BlockId B0 = BlockNamed("B0"), B1 = BlockNamed("B1"), B2 = BlockNamed("B2"), B3 = BlockNamed("B3"),
                         B4 = BlockNamed("B4"), B5 = BlockNamed("B5"), B6 = BlockNamed("B6"), B7 = BlockNamed("B7"),
                         B8 = BlockNamed("B8"), B9 = BlockNamed("B9"), B10 = BlockNamed("B10"), B11 = BlockNamed("B11"),
                         B12 = BlockNamed("B12"), B13 = BlockNamed("B13");
inline constexpr BlockId C0 = BlockNamed("C0"), C1 = BlockNamed("C1"), C2 = BlockNamed("C2"), C3 = BlockNamed("C3"),
                         C4 = BlockNamed("C4"), C5 = BlockNamed("C5"), C6 = BlockNamed("C6"), C7 = BlockNamed("C7");
inline constexpr BlockId D = BlockNamed("D"), E1 = BlockNamed("E1"), E2 = BlockNamed("E2"), F = BlockNamed("F"),
                         G = BlockNamed("G"), H = BlockNamed("H"), V = BlockNamed("V"), K1 = BlockNamed("K1"),
                         K2 = BlockNamed("K2"), K3 = BlockNamed("K3"), Q = BlockNamed("Q");
inline constexpr BlockId W0 = BlockNamed("W0"), W1 = BlockNamed("W1"), W2 = BlockNamed("W2");
inline constexpr SceneBlockId FirstScene = {BlockNumberOfKind(FirstSceneName, BlockKind::Scene)},
                              SecondScene = {BlockNumberOfKind(SecondSceneName, BlockKind::Scene)};
}  // namespace block
