// Reads a video file back in tests with libavformat and libavcodec: what
// streams it holds, every picture decoded to 0xAARRGGBB words (alpha
// dropped), and the sound decoded to 16-bit samples.
#pragma once

extern "C" {
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "host/video/av_handles.h"

namespace test_video {

// One decoded picture with its rows packed without padding, which is why At needs only the width.
// x and y must lie inside the picture.
struct VideoPicture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0x00RRGGBB
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Colour tags as ffprobe names them: "matrix bt709, transfer bt709,
// primaries bt709, range tv".
inline std::string ColourTags(AVColorSpace matrix, AVColorTransferCharacteristic transfer, AVColorPrimaries primaries,
                              AVColorRange range) {
  // libavutil returns null for a value it has no name for, and a std::string must not be built
  // from null.
  auto name = [](const char* text) { return std::string(text != nullptr ? text : "?"); };
  return "matrix " + name(av_color_space_name(matrix)) + ", transfer " + name(av_color_transfer_name(transfer)) +
         ", primaries " + name(av_color_primaries_name(primaries)) + ", range " + name(av_color_range_name(range));
}

// What ReadVideo found. Check valid first: on failure error says why, and the fields filled up to
// then keep their values. With several streams of one kind the counts tell, while the other fields
// describe the last of them.
struct DecodedVideo {
  bool valid = false;
  std::string error;
  int videoStreams = 0;
  int audioStreams = 0;
  double seconds = 0.0;  // the container's duration
  std::string videoCodec;
  std::string pixelFormat;
  std::string audioCodec;
  int64_t audioBitRate = 0;
  int width = 0;
  int height = 0;
  AVRational frameRate{0, 1};
  std::string containerColours;  // the colour tags as the container tells them
  std::string streamColours;     // as the first decoded picture has them from the stream itself
  int64_t frameCount = 0;
  // Starts true and is only ever cleared, so it is also true for a file without pictures. Check
  // frameCount along with it.
  bool everyPictureOfTheStreamSize = true;
  std::vector<VideoPicture> pictures;  // those `keepPicture` asked for, in order
  // Runs parallel to pictures: if only picture 5 was kept, pictures[0] is that picture and
  // pictureNumbers[0] is 5.
  std::vector<int64_t> pictureNumbers;
  std::vector<int16_t> samples;
  int sampleRate = 0;
  int channels = 0;
};

struct InputDeleter {
  // avformat_close_input wants the address of a pointer so that it can null it; here it nulls the
  // parameter, a copy.
  void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};

// `keepPicture(n)` chooses which decoded pictures to keep (all by default).
inline DecodedVideo ReadVideo(const std::string& path, const std::function<bool(int64_t)>& keepPicture = nullptr) {
  DecodedVideo video;
  AVFormatContext* raw = nullptr;
  // A failed open leaves raw null, so there is nothing to free on this path. After success the
  // unique_ptr below closes the file on every return.
  if (avformat_open_input(&raw, path.c_str(), nullptr, nullptr) < 0) {
    video.error = "cannot open " + path;
    return video;
  }
  std::unique_ptr<AVFormatContext, InputDeleter> input(raw);
  if (avformat_find_stream_info(input.get(), nullptr) < 0) {
    video.error = "no stream info";
    return video;
  }
  // The duration is counted in units of 1 / AV_TIME_BASE s, so 200000 becomes 0.2.
  video.seconds = static_cast<double>(input->duration) / AV_TIME_BASE;
  host::CodecHandle videoCodec, audioCodec;
  int videoIndex = -1, audioIndex = -1;
  // Opens a decoder for each stream, whatever its kind. One stream that cannot be decoded fails
  // the whole read.
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVCodecParameters* parameters = input->streams[i]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(parameters->codec_id);
    if (decoder == nullptr) {
      video.error = "no decoder";
      return video;
    }
    host::CodecHandle codec(avcodec_alloc_context3(decoder));
    // This copies the container's colour tags into the decoder. They are cleared after it and
    // before avcodec_open2; otherwise a stream without tags would seem to carry the container's.
    avcodec_parameters_to_context(codec.get(), parameters);
    // The decoded pictures' colour tags then come from the stream itself.
    codec->colorspace = AVCOL_SPC_UNSPECIFIED;
    codec->color_trc = AVCOL_TRC_UNSPECIFIED;
    codec->color_primaries = AVCOL_PRI_UNSPECIFIED;
    codec->color_range = AVCOL_RANGE_UNSPECIFIED;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0) {
      video.error = "cannot open decoder";
      return video;
    }
    if (parameters->codec_type == AVMEDIA_TYPE_VIDEO) {
      ++video.videoStreams;
      videoIndex = static_cast<int>(i);
      video.videoCodec = decoder->name;
      video.width = parameters->width;
      video.height = parameters->height;
      video.frameRate = input->streams[i]->avg_frame_rate;
      video.containerColours = ColourTags(parameters->color_space, parameters->color_trc, parameters->color_primaries,
                                          parameters->color_range);
      const char* format = av_get_pix_fmt_name(static_cast<AVPixelFormat>(parameters->format));
      video.pixelFormat = format != nullptr ? format : "";
      // Moving the decoder in frees that of an earlier video stream, in step with videoIndex, so
      // packets always go to the decoder of their own stream.
      videoCodec = std::move(codec);
    } else if (parameters->codec_type == AVMEDIA_TYPE_AUDIO) {
      ++video.audioStreams;
      audioIndex = static_cast<int>(i);
      video.audioCodec = decoder->name;
      video.audioBitRate = parameters->bit_rate;
      video.sampleRate = parameters->sample_rate;
      video.channels = parameters->ch_layout.nb_channels;
      audioCodec = std::move(codec);
    }
  }
  host::FrameHandle frame(av_frame_alloc());
  host::PacketHandle packet(av_packet_alloc());
  host::SwsHandle toRgb;
  // Takes the picture now in the shared frame. It is counted before the choice to keep it, so
  // numbers are positions in the file.
  auto takeVideo = [&] {
    const int64_t number = video.frameCount++;
    if (number == 0) {
      video.streamColours = ColourTags(frame->colorspace, frame->color_trc, frame->color_primaries, frame->color_range);
    }
    if (frame->width != video.width || frame->height != video.height) {
      video.everyPictureOfTheStreamSize = false;
    }
    // An empty function means keep all.
    if (keepPicture && !keepPicture(number)) return;
    VideoPicture picture;
    picture.width = frame->width;
    picture.height = frame->height;
    picture.pixels.resize(static_cast<size_t>(frame->width) * frame->height);
    const auto format = static_cast<AVPixelFormat>(frame->format);
    // On a little-endian machine these bytes read as 0xAARRGGBB words already. They are copied
    // without the scaler, so lossless pictures stay exact.
    if (format == AV_PIX_FMT_BGR0 || format == AV_PIX_FMT_BGRA) {
      for (int y = 0; y < frame->height; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(frame->data[0] + y * frame->linesize[0]);
        for (int x = 0; x < frame->width; ++x) picture.pixels[y * frame->width + x] = row[x] & 0xFFFFFFu;
      }
    } else {
      // sws_getCachedContext either returns the context it was given or frees it and makes a new
      // one. Ownership must therefore be released to it first and taken back from its result, or
      // the old context would be freed twice.
      toRgb.reset(sws_getCachedContext(toRgb.release(), frame->width, frame->height, format, frame->width,
                                       frame->height, AV_PIX_FMT_BGR0, SWS_POINT, nullptr, nullptr, nullptr));
      const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
      // The reverse of the encoder's conversion: BT.709 from limited range (0) to full range (1).
      sws_setColorspaceDetails(toRgb.get(), bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
      uint8_t* out[4] = {reinterpret_cast<uint8_t*>(picture.pixels.data())};
      int outStride[4] = {frame->width * 4};
      sws_scale(toRgb.get(), frame->data, frame->linesize, 0, frame->height, out, outStride);
      // The fourth byte of BGR0 carries no colour and is cleared, so that pixels can be compared
      // as whole words.
      for (uint32_t& pixel : picture.pixels) pixel &= 0xFFFFFFu;
    }
    video.pictures.push_back(std::move(picture));
    video.pictureNumbers.push_back(number);
  };
  // Reads one value per sample from the first plane, which is the whole sound of a mono stream.
  // Sample formats other than the two handled here add nothing to samples.
  auto takeAudio = [&] {
    for (int i = 0; i < frame->nb_samples; ++i) {
      if (frame->format == AV_SAMPLE_FMT_S16) {
        video.samples.push_back(reinterpret_cast<const int16_t*>(frame->data[0])[i]);
      } else if (frame->format == AV_SAMPLE_FMT_FLTP) {
        const float v = reinterpret_cast<const float*>(frame->data[0])[i] * 32768.0f;
        // Scaling turns 1.0 into 32768, one more than 16 bits can hold, so values are clamped
        // before the cast. 0.5 becomes 16384.
        video.samples.push_back(static_cast<int16_t>(v > 32767.0f ? 32767.0f : v < -32768.0f ? -32768.0f : v));
      }
    }
  };
  // A packet may yield no frame, one or several, so frames are taken until the decoder has none
  // ready. That ends the loop both when it wants more input and when it is flushed.
  auto drain = [&](AVCodecContext* codec, bool isVideo) {
    while (avcodec_receive_frame(codec, frame.get()) == 0) {
      if (isVideo) {
        takeVideo();
      } else {
        takeAudio();
      }
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    if (packet->stream_index == videoIndex) {
      avcodec_send_packet(videoCodec.get(), packet.get());
      drain(videoCodec.get(), true);
    } else if (packet->stream_index == audioIndex) {
      avcodec_send_packet(audioCodec.get(), packet.get());
      drain(audioCodec.get(), false);
    }
    // Each packet read holds a reference to its data, also one of a stream that is passed over,
    // and must give it up before the next read.
    av_packet_unref(packet.get());
  }
  // A null packet tells the decoder that the input has ended. It may still hold pictures back for
  // reordering, and without this step the last ones would be missing.
  if (videoCodec) {
    avcodec_send_packet(videoCodec.get(), nullptr);
    drain(videoCodec.get(), true);
  }
  if (audioCodec) {
    avcodec_send_packet(audioCodec.get(), nullptr);
    drain(audioCodec.get(), false);
  }
  // Set only here, so each early return above leaves it false.
  video.valid = true;
  return video;
}

// The settings libx264 writes into its stream, as "name=value" words
// ("... crf=17.0 ..."); empty when the file has none.
inline std::string X264Settings(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as the declaration of a function.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t start = bytes.find("x264 - core");
  if (start == std::string::npos) return "";
  const size_t options = bytes.find(" - options: ", start);
  // The text ends at a zero byte. Options found beyond it would belong to something else and count
  // as none.
  const size_t end = bytes.find('\0', start);
  if (options == std::string::npos || options > end) return "";
  // 12 is the length of " - options: ".
  return bytes.substr(options + 12, end - options - 12);
}

// The top-level boxes of an MP4 file in order ("ftyp", "moov", "mdat" ...).
inline std::vector<std::string> Mp4Boxes(const std::string& path) {
  std::vector<std::string> boxes;
  std::ifstream in(path, std::ios::binary);
  for (;;) {
    unsigned char header[16];
    if (!in.read(reinterpret_cast<char*>(header), 8)) break;
    // Sizes are big-endian and include the header: bytes 00 00 00 20 mean 32, of which 24 are
    // still to be skipped.
    uint64_t size = (uint64_t{header[0]} << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
    // Named before its size is judged, so a last box of open length is listed too.
    boxes.emplace_back(reinterpret_cast<const char*>(header + 4), 4);
    uint64_t headerSize = 8;
    // Size 1 means that the real size follows the name as a 64-bit number, which makes the header
    // 16 bytes long.
    if (size == 1) {
      if (!in.read(reinterpret_cast<char*>(header + 8), 8)) break;
      size = 0;
      for (int i = 8; i < 16; ++i) size = (size << 8) | header[i];
      headerSize = 16;
    }
    // Size 0 means the box runs to the end of the file, so none follows. A size smaller than the
    // header would seek backwards and might never end.
    if (size == 0 || size < headerSize) break;
    in.seekg(static_cast<std::streamoff>(size - headerSize), std::ios::cur);
  }
  return boxes;
}

}  // namespace test_video
