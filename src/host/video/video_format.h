// The container and codecs of a video file, as its name asks for them. The
// command line checks a name with this before anything is written.
#pragma once

#include <string>

namespace host {

struct VideoFormat {
  std::string container;     // FFmpeg's muxer name
  std::string videoEncoder;  // FFmpeg's encoder names
  std::string audioEncoder;
};

// The format a file name asks for: "mp4" or "mkv", the lossless codecs
// only in .mkv. False with `error` set for anything else.
bool ChooseVideoFormat(const std::string& path, bool lossless, VideoFormat& format, std::string& error);

}  // namespace host
