// data.dt1 opened and loaded the way the show loads it, for the commands of
// show-data that look at its blocks.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine3d/scene.h"
#include "show/data_file.h"
#include "show/show_blocks.h"

namespace content {

struct LoadedDataFile {
  DataFile file;
  ShowBlocks blocks;
  FlightScene first;
  Scene second;
};

// What keeps a file from loading as data.dt1, without the file's name.
struct DataFileFailure {
  bool opened;  // false: the file cannot be opened or decoded at all
  std::string reason;
};

// Opens the file at `path` and loads every block and both 3D scenes, in the
// show's order.
std::optional<DataFileFailure> LoadDataFile(const std::filesystem::path& path, LoadedDataFile& data);

}  // namespace content
