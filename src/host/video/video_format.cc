/*
 * Maps a file name's extension, compared in lower case, and the lossless flag to muxer and encoder
 * names, or to a one-line error; no file is opened here.
 */
#include "host/video/video_format.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace host {
namespace {

std::string Extension(const std::string& path) {
  std::string extension = std::filesystem::path(path).extension().string();
  // tolower is undefined for negative values other than EOF, hence the unsigned char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

bool ChooseVideoFormat(const std::string& path, bool lossless, VideoFormat& format, std::string& error) {
  const std::string extension = Extension(path);
  if (extension == ".mkv") {
    format = lossless ? VideoFormat{"matroska", "ffv1", "flac"} : VideoFormat{"matroska", "libx264", "aac"};
    return true;
  }
  if (extension == ".mp4" && !lossless) {
    format = {"mp4", "libx264", "aac"};
    return true;
  }
  // An .mp4 name gets here only with `lossless` set, as the branch above took the others.
  error = extension == ".mp4" ? "lossless video needs a .mkv file, not " + path
                              : "cannot tell the video format of " + path + ": name it .mp4, or .mkv";
  return false;
}

}  // namespace host
