// Fixtures for runs of the whole show: a well-formed data.dt1 with chosen
// blocks, a minimal data.dt2, and a folder to run in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "content/song/xm_module.h"
#include "content/writers/data_file_writer.h"
#include "content/writers/scene_writer.h"

namespace fixture {

// Every block filled with a plain pattern that shows where it came from:
// palettes are grey ramps, maps and pictures hold (index mod 251) + 1 so that
// nothing is transparent, the sprite strip is solid, and both scenes hold one
// small double-sided textured square facing the viewer.
content::DataBlockSet DefaultBlocks();

// A square of two triangles in each winding (so that it shows whichever way
// it turns), `halfSize` object units from the centre, with texture
// coordinates over the whole texture and normals facing the viewer.
content::ObjectRecord SquareObject(int32_t halfSize);
// A scene of one square at view depth `viewZ` (1.0 = 1024 in the matrices),
// with `frames` identical animation frames.
content::SceneRecord SquareScene(int32_t halfSize, int32_t viewZ, int32_t frames);

// A 14-channel module of one empty 64-row pattern, with the seven sync
// instruments (65 to 71) present, silent.
content::XmModule SilentModule();

struct SyncRow {
  int row;
  int32_t command;  // 0x40 ... 0x46
  int32_t parameter;
};
// The silent module with commands on its 14th channel (the parameter in the
// volume column), at `speed` ticks per row, in one pattern of 256 rows.
content::XmModule SyncModule(int speed, const std::vector<SyncRow>& rows);
// The loaded palette shown from the first row on (SetFade 32), so that
// pictures are not black; nothing else.
content::XmModule VisibleModule();
// Makes the module's first instrument a looped square wave of `amplitude`,
// so that the notes it plays are heard in the mix.
void UseSquareWave(content::XmModule& module, int16_t amplitude);

// A fresh, empty folder under the test's temporary directory.
std::filesystem::path MakeRunFolder(const std::string& name);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
// data.dt1 from `blocks` and data.dt2 from `module` into `folder`.
void WriteShowData(const std::filesystem::path& folder, const content::DataBlockSet& blocks,
                   const content::XmModule& module);

}  // namespace fixture
