/*
 * Encodes canvas pictures and mono samples with FFmpeg and muxes them into one file. Open sets up
 * both encoders and their streams before it creates the temporary file and writes the header. From
 * then on EncodePicture and EncodeSamples each stamp their frames from a running count and hand
 * them to Send, which moves finished packets into the container. Finish drains both encoders,
 * writes the trailer, closes the file and only then renames it. Until that rename succeeds, the
 * destructor removes whatever was written.
 */
#include "host/video/ffmpeg_encoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

#include "host/video/yuv420_conversion.h"

namespace host {
namespace {

// The canvas as FFmpeg names it: 0xAARRGGBB words, bytes B, G, R, A on a
// little-endian machine, the alpha byte unused.
constexpr AVPixelFormat CanvasFormat = AV_PIX_FMT_BGR0;
constexpr int AudioBitRate = 256000;
// For encoders that report no fixed frame size and take frames of any length.
constexpr int DefaultAudioFrameSamples = 1024;
constexpr int SecondsPerKeyFrame = 2;

// H.264 at Best: constant quality 17 keeps the pictures' hard edges and
// their dithering; "veryfast" keeps the whole show faster than real time.
// At Share: constant quality 29 softens the dithering for a file a quarter
// the size; "animation" (stronger deblocking, more reference pictures,
// less psychovisual noise) suits the flat colours and hard edges of
// enlarged pixels, and "slow" makes the file a twentieth smaller again.
// FFV1: version 3 with slices, which its encoder runs on several threads.
struct EncoderOption {
  const char* encoder;
  const char* name;
  const char* value;
  std::optional<VideoQuality> quality;  // the one quality it belongs to, or EveryQuality
};
// An empty optional, which OptionsFor accepts for whichever quality is asked for.
constexpr std::optional<VideoQuality> EveryQuality;
constexpr EncoderOption EncoderOptions[] = {
    {"libx264", "crf", "17", VideoQuality::Best},
    {"libx264", "preset", "veryfast", VideoQuality::Best},
    {"libx264", "crf", "29", VideoQuality::Share},
    {"libx264", "preset", "slow", VideoQuality::Share},
    {"libx264", "tune", "animation", VideoQuality::Share},
    {"ffv1", "level", "3", EveryQuality},
    {"ffv1", "slices", "16", EveryQuality},
    {"ffv1", "slicecrc", "0", EveryQuality},
};

// ".NAME.partial" beside the file.
std::string TemporaryName(const std::string& path) {
  // "out/show.mp4" becomes "out/.show.mp4.partial". Staying in the same folder keeps the final
  // rename within one file system, where it needs no copying.
  const std::filesystem::path file(path);
  std::string name = ".";
  name += file.filename().string();
  name += ".partial";
  return (file.parent_path() / name).string();
}

// The list ends with AV_PIX_FMT_NONE. An encoder that publishes no list counts as taking none of
// the formats.
bool TakesPixelFormat(const AVCodec* codec, AVPixelFormat format) {
  for (const AVPixelFormat* f = codec->pix_fmts; f != nullptr && *f != AV_PIX_FMT_NONE; ++f) {
    if (*f == format) return true;
  }
  return false;
}

// The encoders of this FFmpeg whose streams the container holds.
std::string EncodersFor(const AVOutputFormat* muxer, AVMediaType type) {
  std::string names;
  void* iterator = nullptr;
  while (const AVCodec* codec = av_codec_iterate(&iterator)) {
    if (!av_codec_is_encoder(codec) || codec->type != type) continue;
    // 1 means the container can hold the codec; 0 means it cannot and a negative result that
    // FFmpeg cannot tell, so both are left out.
    if (avformat_query_codec(muxer, codec->id, FF_COMPLIANCE_NORMAL) != 1) continue;
    if (!names.empty()) names += ", ";
    names += codec->name;
  }
  return names.empty() ? "none" : names;
}

const AVCodec* FindEncoder(const std::string& name, const AVOutputFormat* muxer, AVMediaType type, std::string& error) {
  const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
  // A name that belongs to an encoder of the other kind gets the same error as an unknown one.
  if (codec != nullptr && codec->type == type) return codec;
  const char* kind = type == AVMEDIA_TYPE_VIDEO ? "video" : "audio";
  error = "this FFmpeg has no " + name + " encoder; its " + kind + " encoders for " + muxer->name + ": " +
          EncodersFor(muxer, type);
  return nullptr;
}

// The caller frees the result. It is null for an encoder without entries in the table, which
// avcodec_open2 accepts. For libx264 at Share it holds crf 29, preset slow and tune animation.
AVDictionary* OptionsFor(const std::string& encoder, VideoQuality quality) {
  AVDictionary* options = nullptr;
  for (const EncoderOption& option : EncoderOptions) {
    if (encoder != option.encoder || (option.quality && *option.quality != quality)) continue;
    av_dict_set(&options, option.name, option.value, 0);
  }
  return options;
}

bool OpenCodec(AVCodecContext* codec, const std::string& name, VideoQuality quality, std::string& error) {
  AVDictionary* options = OptionsFor(name, quality);
  const int result = avcodec_open2(codec, nullptr, &options);
  // avcodec_open2 leaves the entries it did not use in the dictionary, so it is freed whether or
  // not the call succeeded.
  av_dict_free(&options);
  if (result >= 0) return true;
  error = "the " + name + " encoder refused its settings: " + AvErrorText(result);
  return false;
}

}  // namespace

FfmpegEncoder::~FfmpegEncoder() {
  if (!finished_) RemoveTemporary();
}

void FfmpegEncoder::RemoveTemporary() {
  output_.reset();  // closes the file
  // The path is empty when Open gave up before choosing one.
  if (!temporaryPath_.empty()) std::remove(temporaryPath_.c_str());
}

std::string FfmpegEncoder::WriteError(int code) const {
  // The file's own stored error, a full disk for instance, says more than the muxer's code. After
  // avio_closep there is no `pb`, and the code passed in is used.
  if (output_ && output_->pb != nullptr && output_->pb->error < 0) code = output_->pb->error;
  return "cannot write " + path_ + ": " + AvErrorText(code);
}

bool FfmpegEncoder::Open(const std::string& path, const VideoFormat& format, const VideoSettings& settings,
                         std::string& error) {
  path_ = path;
  // Has to be set before the streams are opened, since AddStream reads it.
  quality_ = settings.quality;
  // Every failure reaches the caller as one line of ours.
  av_log_set_level(AV_LOG_QUIET);
  std::error_code code;
  // Found out now, because the rename in Finish would otherwise fail only after the whole run.
  // With `code` given, a path that does not exist yet is simply false and nothing is thrown.
  if (std::filesystem::is_directory(path, code)) {
    error = "cannot write " + path + ": it is a directory";
    return false;
  }
  const AVOutputFormat* muxer = av_guess_format(format.container.c_str(), nullptr, nullptr);
  if (muxer == nullptr) {
    error = "cannot write " + path + ": this FFmpeg cannot write " + format.container + " files";
    return false;
  }
  temporaryPath_ = TemporaryName(path);
  AVFormatContext* output = nullptr;
  // The muxer is passed explicitly because the temporary name ends in ".partial", which tells
  // FFmpeg nothing about the container.
  const int allocated = avformat_alloc_output_context2(&output, muxer, nullptr, temporaryPath_.c_str());
  output_.reset(output);
  if (allocated < 0 || !output_) {
    error = "cannot write " + path + ": " + AvErrorText(allocated);
    return false;
  }
  std::string reason;
  // Both encoders open before the file does, so refused settings leave no file behind. The header
  // also needs the parameters of both streams.
  if (!OpenVideoStream(format, settings, reason) || !OpenAudioStream(format, settings, reason)) {
    error = "cannot write " + path + ": " + reason;
    output_.reset();
    return false;
  }
  const int opened = avio_open(&output_->pb, temporaryPath_.c_str(), AVIO_FLAG_WRITE);
  if (opened < 0) {
    error = "cannot write " + path + ": " + AvErrorText(opened);
    output_.reset();
    return false;
  }
  AVDictionary* options = nullptr;
  if (format.container == "mp4") av_dict_set(&options, "movflags", "+faststart", 0);
  const int written = avformat_write_header(output_.get(), &options);
  av_dict_free(&options);
  if (written < 0) {
    error = WriteError(written);
    // From avio_open on there is a file on disk, so dropping output_ alone is no longer enough.
    RemoveTemporary();
    return false;
  }
  packet_.reset(av_packet_alloc());
  return true;
}

bool FfmpegEncoder::OpenVideoStream(const VideoFormat& format, const VideoSettings& settings, std::string& error) {
  const AVCodec* codec = FindEncoder(format.videoEncoder, output_->oformat, AVMEDIA_TYPE_VIDEO, error);
  if (codec == nullptr) return false;
  // The canvas format is preferred: it needs no conversion and loses no colour. 4:2:0 is the
  // second choice.
  const bool takesCanvas = TakesPixelFormat(codec, CanvasFormat);
  if (!takesCanvas && !TakesPixelFormat(codec, AV_PIX_FMT_YUV420P)) {
    error = "the " + format.videoEncoder + " encoder takes neither RGB nor 4:2:0 pictures";
    return false;
  }
  video_.reset(avcodec_alloc_context3(codec));
  AVCodecContext* video = video_.get();
  video->width = settings.width;
  video->height = settings.height;
  // One tick is one picture, so a picture's number is its timestamp: at 60 pictures a second,
  // number 90 is shown at 1.5 s.
  video->time_base = {1, settings.framesPerSecond};
  video->framerate = {settings.framesPerSecond, 1};
  video->gop_size = SecondsPerKeyFrame * settings.framesPerSecond;
  video->thread_count = 0;  // as many as the machine has
  video->color_primaries = AVCOL_PRI_BT709;
  if (takesCanvas) {
    // The canvas as it is: sRGB's colours in full range.
    video->pix_fmt = CanvasFormat;
    video->colorspace = AVCOL_SPC_RGB;
    video->color_range = AVCOL_RANGE_JPEG;
    video->color_trc = AVCOL_TRC_IEC61966_2_1;
  } else {
    // As the converter makes them, with the transfer players expect of
    // BT.709 video.
    video->pix_fmt = AV_PIX_FMT_YUV420P;
    video->colorspace = AVCOL_SPC_BT709;
    video->color_range = AVCOL_RANGE_MPEG;
    video->color_trc = AVCOL_TRC_BT709;
  }
  // This opens the encoder, so every setting above must be in place by now.
  videoStream_ = AddStream(video, format.videoEncoder, "a video", error);
  if (videoStream_ == nullptr) return false;
  videoStream_->avg_frame_rate = video->framerate;

  // Gives an empty handle when there is no memory for the pixels. The format and size must be set
  // before av_frame_get_buffer, which works out the buffer from them.
  auto newFrame = [&](AVPixelFormat pixelFormat) {
    FrameHandle frame(av_frame_alloc());
    frame->format = pixelFormat;
    frame->width = settings.width;
    frame->height = settings.height;
    return av_frame_get_buffer(frame.get(), 0) < 0 ? nullptr : std::move(frame);
  };
  picture_ = newFrame(video->pix_fmt);
  if (!takesCanvas) canvas_ = newFrame(CanvasFormat);
  if (!picture_ || (!takesCanvas && !canvas_)) {
    error = "out of memory for the pictures";
    return false;
  }
  return true;
}

// Opens the encoder and adds its stream to the file, with the encoder's
// parameters and time base; nothing, with `error` set, when either fails.
AVStream* FfmpegEncoder::AddStream(AVCodecContext* codec, const std::string& encoderName, const char* kind,
                                   std::string& error) {
  // Some containers keep the codec's setup data in the file header instead of in the stream. The
  // encoder must know this before it is opened.
  if ((output_->oformat->flags & AVFMT_GLOBALHEADER) != 0) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (!OpenCodec(codec, encoderName, quality_, error)) return nullptr;
  AVStream* stream = avformat_new_stream(output_.get(), nullptr);
  if (stream == nullptr) {
    error = std::string("cannot make ") + kind + " stream";
    return nullptr;
  }
  // Copied after opening, because the encoder fills in its setup data only then.
  avcodec_parameters_from_context(stream->codecpar, codec);
  // Only a wish: avformat_write_header may choose another time base, which is why Send rescales
  // each packet.
  stream->time_base = codec->time_base;
  return stream;
}

bool FfmpegEncoder::OpenAudioStream(const VideoFormat& format, const VideoSettings& settings, std::string& error) {
  const AVCodec* codec = FindEncoder(format.audioEncoder, output_->oformat, AVMEDIA_TYPE_AUDIO, error);
  if (codec == nullptr) return false;
  audio_.reset(avcodec_alloc_context3(codec));
  AVCodecContext* audio = audio_.get();
  audio->sample_rate = settings.sampleRate;
  av_channel_layout_default(&audio->ch_layout, 1);
  // Takes the encoder's first listed format. The check below admits just the two that
  // EncodeSamples can write.
  audio->sample_fmt = codec->sample_fmts != nullptr ? codec->sample_fmts[0] : AV_SAMPLE_FMT_S16;
  if (audio->sample_fmt != AV_SAMPLE_FMT_S16 && audio->sample_fmt != AV_SAMPLE_FMT_FLTP) {
    error = "the " + format.audioEncoder + " encoder takes neither 16-bit nor float samples";
    return false;
  }
  audio->bit_rate = AudioBitRate;
  audio->time_base = {1, settings.sampleRate};
  audioStream_ = AddStream(audio, format.audioEncoder, "an audio", error);
  if (audioStream_ == nullptr) return false;

  // Samples are collected to this length because an encoder with a fixed frame size accepts a
  // shorter frame only as its last.
  audioFrameSamples_ = audio->frame_size > 0 ? audio->frame_size : DefaultAudioFrameSamples;
  audioFrame_.reset(av_frame_alloc());
  audioFrame_->format = audio->sample_fmt;
  audioFrame_->sample_rate = audio->sample_rate;
  av_channel_layout_copy(&audioFrame_->ch_layout, &audio->ch_layout);
  // Sets the size of the buffer allocated next.
  audioFrame_->nb_samples = audioFrameSamples_;
  if (av_frame_get_buffer(audioFrame_.get(), 0) < 0) {
    error = "out of memory for the sound";
    return false;
  }
  return true;
}

uint32_t* FfmpegEncoder::Canvas(ptrdiff_t& pitch) {
  AVFrame* canvas = canvas_ ? canvas_.get() : picture_.get();
  // The encoder may still hold a reference to the last picture. In that case this moves the frame
  // to a buffer of its own, so the address can change and the pointer has to be fetched anew for
  // each picture.
  av_frame_make_writable(canvas);
  canvasChanged_ = true;
  // From bytes to words: a row of 5760 bytes is a pitch of 1440.
  pitch = canvas->linesize[0] / static_cast<int>(sizeof(uint32_t));
  return reinterpret_cast<uint32_t*>(canvas->data[0]);
}

// A canvas encoded again unchanged keeps its 4:2:0 picture.
void FfmpegEncoder::ConvertCanvas() {
  // The encoder may still be reading the previous picture from this buffer.
  av_frame_make_writable(picture_.get());
  AVFrame* picture = picture_.get();
  const Yuv420Planes planes{picture->data[0],     picture->data[1],     picture->data[2],
                            picture->linesize[0], picture->linesize[1], picture->linesize[2]};
  // Half the height is the number of chroma rows in 4:2:0, 540 for a picture of 1080 rows.
  ConvertTo420(reinterpret_cast<const uint32_t*>(canvas_->data[0]),
               canvas_->linesize[0] / static_cast<int>(sizeof(uint32_t)), picture->width, picture->height, planes, 0,
               picture->height / 2);
  canvasChanged_ = false;
}

bool FfmpegEncoder::EncodePicture(std::string& error) {
  // canvas_ exists only when the encoder takes no RGB; otherwise the caller has drawn straight
  // into picture_.
  if (canvas_ && canvasChanged_) ConvertCanvas();
  picture_->pts = picturesEncoded_;
  if (!Send(video_.get(), videoStream_, picture_.get(), error)) return false;
  ++picturesEncoded_;
  return true;
}

// Accepts any number of samples and cuts them into encoder frames. With frames of 1024, a first
// call with 1500 sends one frame and keeps 476 for the next call or for Finish.
bool FfmpegEncoder::EncodeSamples(const int16_t* mono, size_t count, std::string& error) {
  while (count > 0) {
    // Needed only at the start of a frame, when the encoder may still hold the one sent before.
    // Later passes add to a buffer that has not been sent.
    if (audioFill_ == 0) av_frame_make_writable(audioFrame_.get());
    const size_t take = std::min(count, static_cast<size_t>(audioFrameSamples_ - audioFill_));
    if (audio_->sample_fmt == AV_SAMPLE_FMT_FLTP) {
      float* out = reinterpret_cast<float*>(audioFrame_->data[0]) + audioFill_;
      // -32768 becomes -1.0 and 32767 just under 1.0. With a single channel, the planar format has
      // all its samples in data[0].
      for (size_t i = 0; i < take; ++i) out[i] = static_cast<float>(mono[i]) / 32768.0f;
    } else {
      std::memcpy(reinterpret_cast<int16_t*>(audioFrame_->data[0]) + audioFill_, mono, take * sizeof(int16_t));
    }
    audioFill_ += static_cast<int>(take);
    mono += take;
    count -= take;
    if (audioFill_ == audioFrameSamples_ && !SendAudioFrame(error)) return false;
  }
  return true;
}

bool FfmpegEncoder::SendAudioFrame(std::string& error) {
  // Less than a full frame only when Finish sends the remainder.
  audioFrame_->nb_samples = audioFill_;
  audioFrame_->pts = samplesEncoded_;
  const bool sent = Send(audio_.get(), audioStream_, audioFrame_.get(), error);
  // Counted in samples to match the time base of 1 / sampleRate: at 44100 Hz, a timestamp of 44100
  // is one second.
  samplesEncoded_ += audioFill_;
  audioFill_ = 0;
  // av_frame_make_writable sizes a new buffer by this number, so it goes back to a full frame.
  audioFrame_->nb_samples = audioFrameSamples_;
  return sent;
}

// Gives one frame to the encoder and writes every packet that is ready. A null frame tells the
// encoder that no more will come, and the loop then empties it.
bool FfmpegEncoder::Send(AVCodecContext* codec, AVStream* stream, const AVFrame* frame, std::string& error) {
  int result = avcodec_send_frame(codec, frame);
  if (result < 0) {
    error = "cannot write " + path_ + ": the " + codec->codec->name + " encoder failed: " + AvErrorText(result);
    return false;
  }
  for (;;) {
    result = avcodec_receive_packet(codec, packet_.get());
    // EAGAIN means the encoder wants more input first, AVERROR_EOF that it is fully drained. Both
    // are the normal way out.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) return true;
    if (result < 0) {
      error = "cannot write " + path_ + ": the " + codec->codec->name + " encoder failed: " + AvErrorText(result);
      return false;
    }
    // From the encoder's ticks to the stream's: from 1/60 to 1/15360, for example, timestamp 1
    // becomes 256.
    av_packet_rescale_ts(packet_.get(), codec->time_base, stream->time_base);
    packet_->stream_index = stream->index;
    // Takes over the packet's data and leaves packet_ blank for the next round. The muxer may hold
    // packets back until sound and pictures are in order.
    result = av_interleaved_write_frame(output_.get(), packet_.get());
    if (result < 0) {
      error = WriteError(result);
      return false;
    }
  }
}

bool FfmpegEncoder::Finish(std::string& error) {
  // The samples still waiting must go in before the null frame, after which the encoder accepts no
  // more. The chain stops at the first failure, so `error` describes that one.
  const bool flushed = (audioFill_ == 0 || SendAudioFrame(error)) && Send(audio_.get(), audioStream_, nullptr, error) &&
                       Send(video_.get(), videoStream_, nullptr, error);
  if (!flushed) {
    RemoveTemporary();
    return false;
  }
  int result = av_write_trailer(output_.get());
  // A write may have failed without the trailer call reporting it. Closing can fail too, as it
  // flushes the last bytes, so success needs all three results.
  if (result >= 0 && output_->pb->error < 0) result = output_->pb->error;
  if (result >= 0) result = avio_closep(&output_->pb);
  if (result < 0) {
    error = WriteError(result);
    RemoveTemporary();
    return false;
  }
  output_.reset();
  // Replaces an existing file of that name on POSIX systems, and does so only with a complete one.
  if (std::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
    error = "cannot write " + path_ + ": " + std::strerror(errno);
    RemoveTemporary();
    return false;
  }
  // From here on the destructor has nothing to remove.
  finished_ = true;
  return true;
}

}  // namespace host

// The library's one entry point, looked up by name when it is loaded.
extern "C" host::VideoEncoder* ShowCreateVideoEncoder() { return new host::FfmpegEncoder; }
