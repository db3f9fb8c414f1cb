// The video encoder through the FFmpeg libraries, built into the video
// library that show-record loads for a video file (ShowCreateVideoEncoder).
#pragma once

#include "host/video/av_handles.h"
#include "host/video/video_encoder.h"

namespace host {

class FfmpegEncoder final : public VideoEncoder {
 public:
  FfmpegEncoder() = default;
  ~FfmpegEncoder() override;
  FfmpegEncoder(const FfmpegEncoder&) = delete;
  FfmpegEncoder& operator=(const FfmpegEncoder&) = delete;

  bool Open(const std::string& path, const VideoFormat& format, const VideoSettings& settings,
            std::string& error) override;
  uint32_t* Canvas(ptrdiff_t& pitch) override;
  bool EncodePicture(std::string& error) override;
  bool EncodeSamples(const int16_t* mono, size_t count, std::string& error) override;
  bool Finish(std::string& error) override;

 private:
  bool OpenVideoStream(const VideoFormat& format, const VideoSettings& settings, std::string& error);
  bool OpenAudioStream(const VideoFormat& format, const VideoSettings& settings, std::string& error);
  AVStream* AddStream(AVCodecContext* codec, const std::string& encoderName, const char* kind, std::string& error);
  bool Send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, std::string& error);
  void ConvertCanvas();
  bool SendAudioFrame(std::string& error);
  std::string WriteError(int code) const;
  void RemoveTemporary();

  std::string path_;
  std::string temporaryPath_;
  VideoQuality quality_ = VideoQuality::Best;
  OutputHandle output_;
  CodecHandle video_;
  CodecHandle audio_;
  AVStream* videoStream_ = nullptr;
  AVStream* audioStream_ = nullptr;
  FrameHandle picture_;         // what the video encoder is given
  FrameHandle canvas_;          // converted into picture_, when the encoder takes no RGB
  bool canvasChanged_ = false;  // since its last conversion
  FrameHandle audioFrame_;
  PacketHandle packet_;
  int audioFrameSamples_ = 0;
  int audioFill_ = 0;
  int64_t picturesEncoded_ = 0;
  int64_t samplesEncoded_ = 0;
  bool finished_ = false;
};

}  // namespace host

extern "C" host::VideoEncoder* ShowCreateVideoEncoder();
