// Owners of the FFmpeg libraries' objects, so every exit path frees them,
// and FFmpeg's error codes as text.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>

namespace host {

struct AvDeleter {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
  void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
  // An output container: its file (if open) is closed with it.
  void operator()(AVFormatContext* format) const {
    if (format->pb != nullptr && (format->oformat->flags & AVFMT_NOFILE) == 0) {
      avio_closep(&format->pb);
    }
    avformat_free_context(format);
  }
};
using CodecHandle = std::unique_ptr<AVCodecContext, AvDeleter>;
using FrameHandle = std::unique_ptr<AVFrame, AvDeleter>;
using PacketHandle = std::unique_ptr<AVPacket, AvDeleter>;
using SwsHandle = std::unique_ptr<SwsContext, AvDeleter>;
using OutputHandle = std::unique_ptr<AVFormatContext, AvDeleter>;

inline std::string AvErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

}  // namespace host
