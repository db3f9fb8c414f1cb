// One video file of the show: one video stream of canvas pictures and one
// audio stream of the mono mix. The file is written under a temporary name
// in the same folder and takes its own name only when it is complete, so a
// failed run leaves nothing under it.
//
// .mp4: H.264 in 4:2:0 (BT.709, limited range) at the constant quality the
// settings' VideoQuality chooses, AAC at 256 kb/s, the index at the front so
// the file streams. .mkv: the same codecs, or with `lossless`
// FFV1 in RGB and FLAC, so every decoded pixel and sample is the one given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "host/video/video_format.h"
#include "host/video/video_quality.h"

namespace host {

struct VideoSettings {
  int width = 1440;
  int height = 1080;
  int framesPerSecond = 60;
  int sampleRate = 44100;
  VideoQuality quality = VideoQuality::Best;
};

// One video file in the making. The encoder lives in a library of its own,
// with the FFmpeg libraries it needs, loaded only when a video is asked for:
// loading them takes longer than anything else the recorder does at start.
class VideoEncoder {
 public:
  virtual ~VideoEncoder() = default;  // an unfinished file is removed

  // Creates the temporary file, its two streams and their encoders. False
  // with `error` set to one line naming the file, or what this FFmpeg lacks
  // and what it has instead.
  virtual bool Open(const std::string& path, const VideoFormat& format, const VideoSettings& settings,
                    std::string& error) = 0;

  // The canvas of the next picture (0xAARRGGBB words, `pitch` words a row),
  // valid until EncodePicture.
  virtual uint32_t* Canvas(ptrdiff_t& pitch) = 0;
  // Encodes the canvas as the next picture. False with `error` set.
  virtual bool EncodePicture(std::string& error) = 0;
  // Appends samples of the mix. False with `error` set.
  virtual bool EncodeSamples(const int16_t* mono, size_t count, std::string& error) = 0;

  // Ends both streams, completes the file and gives it its name. False with
  // `error` set (and the temporary file removed).
  virtual bool Finish(std::string& error) = 0;
};

// A new encoder from the video library beside the program (in the build) or
// where an install puts it; nullptr with `error` set to one line when the
// library cannot be loaded.
std::unique_ptr<VideoEncoder> LoadVideoEncoder(std::string& error);

}  // namespace host
