// One video file of the show through the FFmpeg libraries: one video
// stream of canvas pictures and one audio stream of the mono mix. The file
// is written under a temporary name in the same folder and takes its own
// name only when it is complete, so a failed run leaves nothing under it.
//
// .mp4: H.264 in 4:2:0 (BT.709, studio range) at a constant quality high
// enough for the pictures' hard edges, AAC at 192 kb/s, the index at the
// front so the file streams. .mkv: the same codecs, or with `lossless`
// FFV1 in RGB and FLAC, so every decoded pixel and sample is the one given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "host/av_handles.h"

namespace host {

struct VideoFormat {
  std::string container;     // FFmpeg's muxer name
  std::string videoEncoder;  // FFmpeg's encoder names
  std::string audioEncoder;
};

// The format a file name asks for: "mp4" or "mkv", the lossless codecs
// only in .mkv. False with `error` set for anything else.
bool ChooseVideoFormat(const std::string& path, bool lossless, VideoFormat& format,
                       std::string& error);

struct VideoSettings {
  int width = 1440;
  int height = 1080;
  int framesPerSecond = 60;
  int sampleRate = 44100;
};

class VideoEncoder {
 public:
  VideoEncoder() = default;
  ~VideoEncoder();  // an unfinished file is removed
  VideoEncoder(const VideoEncoder&) = delete;
  VideoEncoder& operator=(const VideoEncoder&) = delete;

  // Creates the temporary file, its two streams and their encoders. False
  // with `error` set to one line naming the file, or what this FFmpeg lacks
  // and what it has instead.
  bool Open(const std::string& path, const VideoFormat& format, const VideoSettings& settings,
            std::string& error);

  // The canvas of the next picture (0xAARRGGBB words, `pitch` words a row),
  // valid until EncodePicture.
  uint32_t* Canvas(ptrdiff_t& pitch);
  // Encodes the canvas as the next picture. False with `error` set.
  bool EncodePicture(std::string& error);
  // Appends samples of the mix. False with `error` set.
  bool EncodeSamples(const int16_t* mono, size_t count, std::string& error);

  // Ends both streams, completes the file and gives it its name. False with
  // `error` set (and the temporary file removed).
  bool Finish(std::string& error);

  int64_t PicturesEncoded() const { return picturesEncoded_; }
  int64_t SamplesEncoded() const { return samplesEncoded_; }

 private:
  bool OpenVideoStream(const VideoFormat& format, const VideoSettings& settings,
                       std::string& error);
  bool OpenAudioStream(const VideoFormat& format, const VideoSettings& settings,
                       std::string& error);
  bool OpenConverter(const VideoSettings& settings, std::string& error);
  bool Send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, std::string& error);
  bool SendAudioFrame(std::string& error);
  std::string WriteError(int code) const;
  void RemoveTemporary();

  std::string path_;
  std::string temporaryPath_;
  OutputHandle output_;
  CodecHandle video_;
  CodecHandle audio_;
  AVStream* videoStream_ = nullptr;
  AVStream* audioStream_ = nullptr;
  FrameHandle picture_;  // what the video encoder is given
  FrameHandle canvas_;   // converted into picture_, when the encoder takes no RGB
  SwsHandle converter_;
  FrameHandle audioFrame_;
  PacketHandle packet_;
  int audioFrameSamples_ = 0;
  int audioFill_ = 0;
  int64_t picturesEncoded_ = 0;
  int64_t samplesEncoded_ = 0;
  bool finished_ = false;
};

}  // namespace host
