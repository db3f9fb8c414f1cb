// `show-data check`: data.dt1 (and data.dt2 when present) read the way the
// show reads them.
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
