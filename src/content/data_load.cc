#include "content/data_load.h"

#include <string_view>

namespace content {

std::optional<DataFileFailure> LoadDataFile(const std::filesystem::path& path, LoadedDataFile& data) {
  if (!data.file.Open(path.string().c_str())) {
    return DataFileFailure{false, "cannot open (" + data.file.OpenFailure() + ")"};
  }
  const std::string failure = data.blocks.LoadAll(data.file, data.first, data.second);
  if (failure.empty()) return std::nullopt;
  // The loader names the file as the show opens it; the caller names it by its path.
  constexpr std::string_view ShowsName = "data.dt1: ";
  return DataFileFailure{true, failure.starts_with(ShowsName) ? failure.substr(ShowsName.size()) : failure};
}

}  // namespace content
