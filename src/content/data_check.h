// `show-data check`: data.dt2 and data.dt1 read the way the show reads them,
// with the kit's own loader for the music.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct CheckReport {
  std::vector<std::string> problems;  // one line each; none when the data is good
  std::string summary;
};

CheckReport CheckDataFolder(const std::filesystem::path& folder);

}  // namespace content
