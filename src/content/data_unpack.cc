/*
 * Writes a data file out in forms that can be looked at: PNG pictures of the blocks, JSON and OBJ
 * files of the two 3D scenes, and a contact sheet. UnpackDataFile loads everything before it makes
 * the folder, so a file that does not load leaves no folder behind. One Writer passes through all
 * the steps and keeps the first error; once it is set, later steps write nothing more. Views and
 * TablePalettes decide the shape and palette of each block, and blocks in neither come out as grey
 * rows of 256.
 */
#include "content/data_unpack.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <vector>

#include "content/data_load.h"
#include "content/paint/text_render.h"
#include "engine3d/scene.h"
#include "image/png_writer.h"
#include "show/data_file.h"
#include "show/show_blocks.h"

namespace content {

namespace {

// The pixels are read without a size check, so width * height must not exceed the bytes of the
// block.
struct View {
  BlockId block;
  int width, height;
  std::optional<BlockId> palette;  // none: greyscale
};

// How each block is looked at: its shape and the palette of the scene that shows it.
const std::vector<View>& Views() {
  // Built once and never changed, because the contact sheet and UnpackDataFile keep pointers to
  // these entries.
  static const std::vector<View> views = {
      {block::B1, 256, 256, block::P0},  {block::B2, 256, 256, block::P0},  {block::B3, 256, 256, block::P1},
      {block::B7, 256, 256, block::P6},  {block::B8, 256, 256, block::P7},  {block::B9, 256, 256, block::P9},
      {block::C0, 320, 200, block::P7},  {block::C1, 320, 200, block::P4},  {block::C2, 320, 200, block::P2},
      {block::C3, 320, 200, block::P1},  {block::C4, 320, 200, block::P1},  {block::C5, 320, 200, block::P1},
      {block::C6, 320, 200, block::P1},  {block::C7, 320, 200, block::P1},  {block::D, 111, 264, block::P1},
      {block::G, 360, 240, block::P5},   {block::H, 512, 128, block::P6},   {block::V, 640, 480, block::P8},
      {block::K1, 320, 200, block::P10}, {block::K2, 320, 200, block::P11}, {block::Q, 360, 360, block::P8},
      {block::B6, 256, 256, block::P4},  {block::E1, 256, 512, {}},         {block::E2, 256, 512, {}},
      {block::F, 256, 200, {}},          {block::K3, 320, 200, {}},
  };
  return views;
}

// Shade and mix tables with the palette whose indices they hold.
const std::map<size_t, BlockId>& TablePalettes() {
  // Keyed by block number, which is the index into DataBlocks that UnpackDataFile looks up.
  static const std::map<size_t, BlockId> tables = {{block::A0.number, block::P0}, {block::A2.number, block::P4},
                                                   {block::A3.number, block::P6}, {block::A4.number, block::P7},
                                                   {block::A5.number, block::P9}, {block::A6.number, block::P10},
                                                   {block::A7.number, block::P11}};
  return tables;
}

// Refers to the blocks without owning them, so the loaded file must outlive it. An empty error
// means that all has gone well so far.
struct Writer {
  const ShowBlocks& blocks;
  std::filesystem::path folder;
  std::string error;

  std::vector<uint8_t> Palette(std::optional<BlockId> palette) const {
    // 256 entries of three bytes. Without a palette, entry i is the grey (i, i, i), so a map's
    // values show directly as brightness.
    std::vector<uint8_t> rgb(768);
    if (!palette) {
      for (int i = 0; i < 256; ++i) rgb[3 * i] = rgb[3 * i + 1] = rgb[3 * i + 2] = static_cast<uint8_t>(i);
    } else {
      image::ExpandDacPalette(blocks.Get(*palette), rgb.data());
    }
    return rgb;
  }

  // Closes a text file, noting it when it was not written whole.
  void Finish(std::ofstream& file, const std::string& name) {
    // Closed before the test, because buffered output may fail only when it is flushed. A file
    // that could not be opened is caught here too, as its stream is already in a failed state.
    file.close();
    if (!file && error.empty()) error = (folder / name).string() + ": cannot write (" + std::strerror(errno) + ")";
  }

  void Png(const std::string& file, const uint8_t* pixels, int w, int h, std::optional<BlockId> palette) {
    if (!error.empty()) return;
    // The temporary palette lives until the end of this statement, so its pointer holds for the
    // whole call.
    image::WriteIndexedPng((folder / file).string(), pixels, w, h, Palette(palette).data(), image::DefaultCompression,
                           error);
  }
};

std::array<double, 9> Entries(const FrameMatrix& m) {
  return {static_cast<double>(m.m0), static_cast<double>(m.m1), static_cast<double>(m.m2),
          static_cast<double>(m.m3), static_cast<double>(m.m4), static_cast<double>(m.m5),
          static_cast<double>(m.m6), static_cast<double>(m.m7), static_cast<double>(m.m8)};
}

// An object-space vector through a frame matrix (m0, m1, m2 take x).
std::array<double, 3> Turn(const std::array<double, 9>& m, double x, double y, double z) {
  // The vector is a row on the left of the matrix: (1, 0, 0) gives (m0, m1, m2). Reading the
  // entries the other way round would turn objects in the opposite direction.
  return {x * m[0] + y * m[3] + z * m[6], x * m[1] + y * m[4] + z * m[7], x * m[2] + y * m[5] + z * m[8]};
}

// A palette as a 16 x 16 grid of swatches.
void WriteSwatches(Writer& out, BlockId palette) {
  std::vector<uint8_t> grid(128 * 128);
  for (int y = 0; y < 128; ++y) {
    // Each swatch is 8 x 8 pixels and the index grows along the rows: pixel (20, 9) is in column 2
    // of row 1, so it shows entry 18.
    for (int x = 0; x < 128; ++x) grid[y * 128 + x] = static_cast<uint8_t>((y / 8) * 16 + x / 8);
  }
  out.Png(std::string(BlockName(palette)) + ".png", grid.data(), 128, 128, palette);
}

void WriteSceneFiles(Writer& out, const std::string& stem, const Scene& scene) {
  // Stops before the stream is made, since opening it would already create or empty the file.
  if (!out.error.empty()) return;
  std::ofstream json(out.folder / (stem + ".json"));
  json << "{\n  \"objects\": [\n";
  for (int32_t i = 0; i < scene.objectCount; ++i) {
    const SceneObject& object = scene.objects[i];
    const std::string objFile = stem + "-object" + std::to_string(i) + ".obj";
    json << "    {\"vertices\": " << object.vertexCount << ", \"normals\": " << object.normalCount
         << ", \"faces\": " << object.faceCount << ", \"frames\": " << object.frameCount
         << ", \"textureCoordinates\": " << (object.hasTexCoords ? "true" : "false") << ", \"obj\": \"" << objFile
         << "\",\n     \"track\": [";
    for (int32_t f = 0; f < object.frameCount; ++f) {
      const FramePosition& p = object.positions[f];
      const std::array<double, 9> m = Entries(object.matrices[f]);
      // The separator goes before each item but the first, as JSON allows no comma after the last.
      json << (f ? ",\n       " : "\n       ") << "{\"position\": [" << p.tx << ", " << p.ty << ", " << p.tz
           << "], \"matrix\": [";
      for (int k = 0; k < 9; ++k) json << (k ? ", " : "") << m[k];
      json << "]}";
    }
    json << "]}" << (i + 1 < scene.objectCount ? "," : "") << "\n";

    // The object as the viewer sees it at frame 0, in object units (y up).
    std::ofstream obj(out.folder / objFile);
    obj << "# " << stem << " object " << i << " at frame 0, view space in object units\n";
    // Reads frame 0 without a test, so each object needs at least one frame.
    const FramePosition& p = object.positions[0];
    const std::array<double, 9> m = Entries(object.matrices[0]);
    // View z points away from the viewer; OBJ viewers expect it towards them.
    for (const Vertex& v : object.vertices) {
      const std::array<double, 3> q = Turn(m, v.x, v.y, v.z);
      // Turned first, then moved, then divided by 1024 to get object units: 512 turned plus a
      // position of 512 gives 1.
      obj << "v " << (q[0] + p.tx) / 1024 << " " << (q[1] + p.ty) / 1024 << " " << -(q[2] + p.tz) / 1024 << "\n";
      // Texture coordinates are 16.16 fixed point over 256 texels, so u = 128 * 65536 becomes 0.5.
      // OBJ counts v from the bottom, so 64 texels down becomes 0.75. One is written for each
      // vertex, which keeps both lists in step.
      obj << "vt " << (v.u / 65536.0) / 256 << " " << 1 - (v.v / 65536.0) / 256 << "\n";
    }
    for (const Normal& n : object.normals) {
      const std::array<double, 3> q = Turn(m, n.nx, n.ny, n.nz);
      // Normals are directions: they are turned but not moved, and z is negated as for the
      // vertices, or the lighting would not match the mirrored shape.
      obj << "vn " << q[0] << " " << q[1] << " " << -q[2] << "\n";
    }
    for (const auto& face : object.faces) {
      // Records without a face are left out, so the OBJ may hold fewer faces than the JSON states.
      if (face == nullptr) continue;
      obj << "f";
      for (int k = 0; k < 3; ++k) {
        // A face points straight at its vertices, so the index is the distance from the start of
        // the object's own array. OBJ counts from 1.
        const int32_t vi = static_cast<int32_t>(face->vertex[k] - object.vertices.data()) + 1;
        const int32_t ni = static_cast<int32_t>(face->normal[k] - object.normals.data()) + 1;
        // The vertex number is used twice because position and texture coordinate were written in
        // pairs; normals have their own numbering.
        obj << " " << vi << "/" << vi << "/" << ni;
      }
      obj << "\n";
    }
    out.Finish(obj, objFile);
  }
  json << "  ],\n  \"sceneFrames\": " << scene.frameCount << "\n}\n";
  out.Finish(json, stem + ".json");
}

// Every picture block at a glance, each scaled into a labelled cell.
void WriteContactSheet(Writer& out) {
  constexpr int CellW = 330, CellH = 270, Columns = 6;
  const std::vector<View>& views = Views();
  std::vector<const View*> pictures;
  for (const View& view : views) {
    // Only blocks with a palette are shown, which leaves out the grey maps: 22 of the 26 views, in
    // (22 + 5) / 6 = 4 rows.
    if (view.palette) pictures.push_back(&view);
  }
  const int rows = static_cast<int>((pictures.size() + Columns - 1) / Columns);
  const int width = CellW * Columns, height = CellH * rows;
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3, 24);
  for (size_t n = 0; n < pictures.size(); ++n) {
    const View& view = *pictures[n];
    const uint8_t* pixels = out.blocks.Get(view.block);
    const std::vector<uint8_t> palette = out.Palette(view.palette);
    const int ox = static_cast<int>(n % Columns) * CellW + 5, oy = static_cast<int>(n / Columns) * CellH + 5;
    // Fits the picture into 320 x 240 and never enlarges it. V at 640 x 480 is halved, H at 512 x
    // 128 becomes 320 x 80, and a 320 x 200 picture keeps its size.
    const double scale = std::min({1.0, 320.0 / view.width, 240.0 / view.height});
    const int w = static_cast<int>(view.width * scale), h = static_cast<int>(view.height * scale);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // Takes the nearest source pixel without blending, since indices next to each other need
        // not be similar colours.
        const int sx = static_cast<int>(x / scale), sy = static_cast<int>(y / scale);
        const uint8_t index = pixels[sy * view.width + sx];
        uint8_t* dst = &rgb[(static_cast<size_t>(oy + y) * width + ox + x) * 3];
        for (int c = 0; c < 3; ++c) dst[c] = palette[index * 3 + c];
      }
    }
    const std::string caption = std::string(BlockName(view.block)) + " (" + std::string(BlockName(*view.palette)) + ")";
    const Mask label = RenderText(Typeface::SansBold, 14, caption);
    for (int y = 0; y < label.height; ++y) {
      for (int x = 0; x < label.width && x < CellW - 10; ++x) {
        // The caption starts 4 rows below the tallest picture. With the 5-row margin, 21 rows are
        // left before the cell ends; a taller label would run into the next cell or, in the last
        // row, past the buffer.
        uint8_t* dst = &rgb[(static_cast<size_t>(oy + 244 + y) * width + ox + x) * 3];
        const int value = static_cast<int>(label.At(x, y) * 230);
        // The brighter value wins, so the faint edges of the letters do not darken the background
        // of 24: a coverage of 0.05 gives 11 and changes nothing.
        for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(std::max<int>(dst[c], value));
      }
    }
  }
  if (out.error.empty()) {
    image::WriteRgbPng((out.folder / "contact-sheet.png").string(), rgb.data(), width, height,
                       image::DefaultCompression, out.error);
  }
}

}  // namespace

std::string UnpackDataFile(const std::filesystem::path& dataFile, const std::filesystem::path& folder) {
  LoadedDataFile data;
  if (const auto failure = LoadDataFile(dataFile, data)) {
    // A file that cannot be opened or decoded is reported as such; one that opens but does not
    // load is called the wrong kind of file.
    if (!failure->opened) return dataFile.string() + ": " + failure->reason;
    return dataFile.string() + " is not a data.dt1 file (" + failure->reason + ")";
  }
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  // A folder that already exists is no error, and files of the same names in it are replaced.
  if (made) return folder.string() + ": cannot make the folder (" + made.message() + ")";

  Writer out{data.blocks, folder, {}};
  std::map<size_t, const View*> shaped;
  for (const View& view : Views()) shaped[view.block.number] = &view;
  for (size_t i = 0; i < DataBlocks.size(); ++i) {
    const BlockLayout& layout = DataBlocks[i];
    // Scenes are structures, not pixels, and are written by WriteSceneFiles below.
    if (layout.kind == BlockKind::Scene) continue;
    const BlockId id{i};
    const std::string name(layout.name);
    const uint8_t* bytes = data.blocks.Get(id);
    // Palettes are known by their size alone, so any other block of that size would come out as
    // swatches too.
    if (layout.bytes == PaletteBytes) {
      WriteSwatches(out, id);
    } else if (auto it = shaped.find(i); it != shaped.end()) {
      out.Png(name + ".png", bytes, it->second->width, it->second->height, it->second->palette);
    } else {
      // Rows are counted by whole division: a block of 600 bytes would give 2 rows and leave out
      // its last 88 bytes.
      out.Png(name + ".png", bytes, 256, layout.bytes / 256, {});
      if (auto table = TablePalettes().find(i); table != TablePalettes().end()) {
        // A second picture of the table in the colours its entries stand for. It reads 256 x 256
        // bytes, so a block listed in TablePalettes must hold that many.
        out.Png(name + "-" + std::string(BlockName(table->second)) + ".png", bytes, 256, 256, table->second);
      }
    }
  }
  WriteSceneFiles(out, "first-3d-scene", data.first);
  WriteSceneFiles(out, "second-3d-scene", data.second);
  WriteContactSheet(out);
  return out.error;
}

}  // namespace content
