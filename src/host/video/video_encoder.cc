#include "host/video/video_encoder.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/options/data_folder.h"

namespace host {
namespace {

namespace fs = std::filesystem;

using CreateEncoder = VideoEncoder* (*)();
constexpr const char* CreateEncoderName = "ShowCreateVideoEncoder";

// The places the video library may be, in order: beside the program (as the
// build makes it) and where an install puts it relative to the program's
// folder. Only these: a library from anywhere else is never loaded.
std::vector<fs::path> VideoLibraryPlaces() {
  const fs::path folder = ProgramFolder();
  if (folder.empty()) return {};
  return {folder / SHOW_VIDEO_LIBRARY_NAME, (folder / SHOW_INSTALLED_VIDEO_LIBRARY).lexically_normal()};
}

// The library's entry point, loaded once for the life of the process; a
// program that links the encoder in (the tests) has it already.
CreateEncoder FindCreateEncoder(std::string& error) {
  static std::string failure;
  static const CreateEncoder create = []() -> CreateEncoder {
    if (void* linked = dlsym(RTLD_DEFAULT, CreateEncoderName)) return reinterpret_cast<CreateEncoder>(linked);
    const std::vector<fs::path> places = VideoLibraryPlaces();
    for (const fs::path& place : places) {
      std::error_code ignored;
      if (!fs::exists(place, ignored)) continue;
      void* library = dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (library == nullptr) {
        failure = "cannot load the video encoder " + place.string() + ": " + dlerror();
        return nullptr;
      }
      if (void* entry = dlsym(library, CreateEncoderName)) return reinterpret_cast<CreateEncoder>(entry);
      failure = "the video encoder " + place.string() + " has no " + CreateEncoderName;
      return nullptr;
    }
    failure = "cannot find the video encoder " SHOW_VIDEO_LIBRARY_NAME;
    if (!places.empty())
      failure += " beside " + places.front().parent_path().string() + " or at " + places.back().string();
    return nullptr;
  }();
  if (create == nullptr) error = failure;
  return create;
}

}  // namespace

std::unique_ptr<VideoEncoder> LoadVideoEncoder(std::string& error) {
  const CreateEncoder create = FindCreateEncoder(error);
  if (create == nullptr) return nullptr;
  return std::unique_ptr<VideoEncoder>(create());
}

}  // namespace host
