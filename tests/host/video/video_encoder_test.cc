/*
 * Encodes small generated pictures and noise with FfmpegEncoder, then reads the files back to
 * compare streams, colours, sound and size. The fixture gives a test its own folder, and its
 * Encode helper runs the full sequence: Open, then Canvas, EncodePicture and EncodeSamples for
 * each picture, then the remaining sound and Finish. Lossless output is compared exactly, lossy
 * output within tolerances. Other tests cover failed opens, an encoder dropped before Finish, and
 * the choice of format from a file name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "host/video/ffmpeg_encoder.h"
#include "host/video_reader.h"

namespace host {
namespace {

namespace fs = std::filesystem;

// The width divides by four for the colour bands, and both sides are even, as 4:2:0 halves them.
constexpr int Width = 64;
constexpr int Height = 48;
constexpr int Frames = 12;
constexpr int SamplesPerFrame = 735;  // 44100 / 60

// Picture k: four bands of pure red, green, blue and white, a pattern that
// moves with k below them.
uint32_t CanvasPixel(int k, int x, int y) {
  constexpr uint32_t Bands[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  // With a width of 64 a band is 16 pixels wide: x = 15 gives 0 (red) and x = 16 gives 1 (green).
  if (y < Height / 2) return Bands[x * 4 / Width];
  // The three terms stay below 24 bits for these sizes (k * 0x10101 is at most 0x0B0B0B), so they
  // cannot disturb the opaque alpha byte.
  return 0xFF000000u | static_cast<uint32_t>(((x + k) * 37) ^ (y * 91) ^ (k * 0x10101));
}

// Noise from a fixed seed: the same count gives the same samples on each run, so a test can
// compare against the vector it handed in. Unsigned overflow wraps, which the generator relies on.
std::vector<int16_t> Sound(size_t count) {
  std::vector<int16_t> samples(count);
  uint32_t state = 99;
  for (int16_t& sample : samples) {
    state = state * 1664525u + 1013904223u;
    // The upper 16 bits, 0 to 65535, are shifted down to the full range of a sample, -32768 to
    // 32767.
    sample = static_cast<int16_t>(static_cast<int32_t>(state >> 16) - 32768);
  }
  return samples;
}

// Holds the folder and the last error message for one test. Tests look at the folder afterwards,
// so they can tell both that a file was written and that nothing else was left beside it.
class VideoEncoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("video_encoder_test_" + std::to_string(::getpid()));
    // An earlier process with the same id may have left files here, which would upset FilesLeft.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Encodes the pictures and `sound` (handed over frame by frame, the rest
  // at the end); false with `error_` set.
  bool Encode(const std::string& name, const VideoFormat& format, const std::vector<int16_t>& sound,
              VideoQuality quality = VideoQuality::Best) {
    FfmpegEncoder encoder;
    VideoSettings settings;
    settings.width = Width;
    settings.height = Height;
    settings.quality = quality;
    if (!encoder.Open((dir_ / name).string(), format, settings, error_)) return false;
    size_t soundAt = 0;
    for (int k = 0; k < Frames; ++k) {
      ptrdiff_t pitch = 0;
      // The canvas is asked for anew before each picture, because the pointer and pitch are not
      // assumed to stay the same. The pitch counts pixels, not bytes, as the indexing below shows.
      uint32_t* canvas = encoder.Canvas(pitch);
      for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) canvas[y * pitch + x] = CanvasPixel(k, x, y);
      }
      if (!encoder.EncodePicture(error_)) return false;
      // Once the sound runs out this is 0 and the encoder gets an empty call. With 10054 samples,
      // twelve pictures take 735 each and 1234 are left for the call after the loop.
      const size_t take = std::min<size_t>(SamplesPerFrame, sound.size() - soundAt);
      if (!encoder.EncodeSamples(sound.data() + soundAt, take, error_)) return false;
      soundAt += take;
    }
    if (!encoder.EncodeSamples(sound.data() + soundAt, sound.size() - soundAt, error_)) {
      return false;
    }
    // Without Finish the file would not stay, as the test of unfinished files shows.
    return encoder.Finish(error_);
  }

  // Names of everything directly in the folder, subfolders included. The order of a directory
  // listing is unspecified, so compare it only with lists of at most one name.
  std::vector<std::string> FilesLeft() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  fs::path dir_;
  std::string error_;
};

TEST_F(VideoEncoderTest, LosslessFileGivesBackEveryPixelAndEverySample) {
  // Not a whole number of sound frames, and more sound than pictures.
  const std::vector<int16_t> sound = Sound(Frames * SamplesPerFrame + 1234);
  ASSERT_TRUE(Encode("out.mkv", {"matroska", "ffv1", "flac"}, sound)) << error_;
  // Just the finished file may remain, with no temporary one next to it.
  EXPECT_EQ(FilesLeft(), std::vector<std::string>{"out.mkv"});

  const test_video::DecodedVideo video = test_video::ReadVideo((dir_ / "out.mkv").string());
  ASSERT_TRUE(video.valid) << video.error;
  EXPECT_EQ(video.videoStreams, 1);
  EXPECT_EQ(video.audioStreams, 1);
  EXPECT_EQ(video.videoCodec, "ffv1");
  EXPECT_EQ(video.audioCodec, "flac");
  EXPECT_EQ(video.channels, 1);
  EXPECT_EQ(video.sampleRate, 44100);
  ASSERT_EQ(video.frameCount, Frames);
  // Wrong pixels are counted and checked once, so a broken encoder gives one failure instead of up
  // to 36864.
  int wrong = 0;
  for (int k = 0; k < Frames; ++k) {
    const test_video::VideoPicture& picture = video.pictures[k];
    ASSERT_EQ(picture.width, Width);
    ASSERT_EQ(picture.height, Height);
    for (int y = 0; y < Height; ++y) {
      // Decoded pixels have a zero top byte, so the canvas's alpha is masked off before comparing.
      for (int x = 0; x < Width; ++x) wrong += picture.At(x, y) != (CanvasPixel(k, x, y) & 0xFFFFFFu);
    }
  }
  EXPECT_EQ(wrong, 0);
  // Comparing whole vectors checks the length too: no padding may be added to the last, partly
  // filled sound frame and nothing may be cut.
  EXPECT_EQ(video.samples, sound);
}

TEST_F(VideoEncoderTest, Mp4IsH264In420WithAacAtTheFrontOfTheFile) {
  const std::vector<int16_t> sound = Sound(Frames * SamplesPerFrame);
  ASSERT_TRUE(Encode("out.mp4", {"mp4", "libx264", "aac"}, sound)) << error_;
  const std::string path = (dir_ / "out.mp4").string();
  const test_video::DecodedVideo video = test_video::ReadVideo(path);
  ASSERT_TRUE(video.valid) << video.error;
  EXPECT_EQ(video.videoStreams, 1);
  EXPECT_EQ(video.audioStreams, 1);
  EXPECT_EQ(video.videoCodec, "h264");
  EXPECT_EQ(video.pixelFormat, "yuv420p");
  EXPECT_EQ(video.audioCodec, "aac");
  EXPECT_GE(video.audioBitRate, 192000);
  EXPECT_EQ(video.width, Width);
  EXPECT_EQ(video.height, Height);
  EXPECT_EQ(video.frameCount, Frames);
  EXPECT_TRUE(video.everyPictureOfTheStreamSize);
  // Twelve pictures last 0.2 s. One picture of slack is allowed, since AAC stores sound in blocks
  // of 1024 samples that do not end where the pictures do.
  EXPECT_NEAR(video.seconds, Frames / 60.0, 1.0 / 60.0);

  // Fast start: the index comes before the media data.
  const std::vector<std::string> boxes = test_video::Mp4Boxes(path);
  const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
  const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
  // Both boxes must exist before their order means anything: a missing one would be end(), which
  // compares as later than any box found.
  ASSERT_NE(moov, boxes.end());
  ASSERT_NE(mdat, boxes.end());
  EXPECT_LT(moov, mdat);

  // The bands keep their colours, red not swapped with blue, within what
  // 4:2:0 and studio range round away.
  ASSERT_FALSE(video.pictures.empty());
  const test_video::VideoPicture& last = video.pictures.back();
  for (int band = 0; band < 4; ++band) {
    // The middle of a band: x is 8, 24, 40 or 56 and y is 12. There, chroma shared with a
    // neighbouring band cannot blur the colour.
    const int x = band * Width / 4 + Width / 8, y = Height / 4;
    const uint32_t expected = CanvasPixel(Frames - 1, x, y);
    // Shifts 0, 8 and 16 pick blue, green and red, so the message's components 0, 1 and 2 are in
    // that order.
    for (int shift = 0; shift < 24; shift += 8) {
      const int want = static_cast<int>((expected >> shift) & 0xFF);
      const int got = static_cast<int>((last.At(x, y) >> shift) & 0xFF);
      EXPECT_NEAR(got, want, 8) << "band " << band << " component " << shift / 8;
    }
  }
}

// One number of libx264's settings ("crf=28.0" gives 28); -1 when missing.
double X264Setting(const std::string& settings, const std::string& name) {
  // The added space lets the first word match while a name that is only the tail of a longer one
  // does not. It also makes the found position equal to the name's position in the unpadded text:
  // for "crf=28.0" that is 0, and 0 + 3 + 1 points at "28.0".
  const size_t at = (" " + settings).find(" " + name + "=");
  return at == std::string::npos ? -1.0 : std::atof(settings.c_str() + at + name.size() + 1);
}

// The same pictures to share: a higher constant quality number and a slower
// preset (which searches further for motion) make a smaller file.
TEST_F(VideoEncoderTest, ShareMakesASmallerFileOfTheSamePicturesThanBest) {
  const std::vector<int16_t> sound = Sound(Frames * SamplesPerFrame);
  ASSERT_TRUE(Encode("best.mp4", {"mp4", "libx264", "aac"}, sound, VideoQuality::Best)) << error_;
  ASSERT_TRUE(Encode("share.mp4", {"mp4", "libx264", "aac"}, sound, VideoQuality::Share)) << error_;
  const std::string best = test_video::X264Settings((dir_ / "best.mp4").string());
  const std::string share = test_video::X264Settings((dir_ / "share.mp4").string());
  // Should the setting be missing, -1 would let the comparison below pass without proving
  // anything.
  ASSERT_NE(X264Setting(best, "crf"), -1.0) << best;
  EXPECT_GT(X264Setting(share, "crf"), X264Setting(best, "crf")) << share;
  // subme is x264's effort for motion finer than a pixel; slower presets raise it.
  EXPECT_GT(X264Setting(share, "subme"), X264Setting(best, "subme")) << share;
  EXPECT_LT(fs::file_size(dir_ / "share.mp4"), fs::file_size(dir_ / "best.mp4"));
  const test_video::DecodedVideo video = test_video::ReadVideo((dir_ / "share.mp4").string());
  ASSERT_TRUE(video.valid) << video.error;
  EXPECT_EQ(video.frameCount, Frames);
  EXPECT_EQ(video.width, Width);
  EXPECT_EQ(video.height, Height);
}

// The 4:2:0 pictures are converted with BT.709's matrix into limited range,
// and both the container and H.264's own header say so; the lossless
// pictures are the canvas's RGB as it is (FFV1 itself carries no tags).
TEST_F(VideoEncoderTest, ColourTagsSayHowThePicturesWereMade) {
  constexpr const char* Bt709Video = "matrix bt709, transfer bt709, primaries bt709, range tv";
  struct Case {
    const char* file;
    VideoFormat format;
    const char* tags;
    bool streamCarriesTags;
  };
  const Case cases[] = {
      {"out.mp4", {"mp4", "libx264", "aac"}, Bt709Video, true},
      {"out.mkv", {"matroska", "libx264", "aac"}, Bt709Video, true},
      {"lossless.mkv",
       {"matroska", "ffv1", "flac"},
       "matrix gbr, transfer iec61966-2-1, primaries bt709, range pc",
       false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Encode(c.file, c.format, Sound(Frames * SamplesPerFrame))) << c.file << ": " << error_;
    // Keeping no picture saves converting them. The pictures are still decoded, and ReadVideo
    // takes the stream's tags from the first one before it asks whether to keep it.
    const test_video::DecodedVideo video =
        test_video::ReadVideo((dir_ / c.file).string(), [](int64_t) { return false; });
    ASSERT_TRUE(video.valid) << c.file << ": " << video.error;
    EXPECT_EQ(video.containerColours, c.tags) << c.file;
    if (c.streamCarriesTags) {
      EXPECT_EQ(video.streamColours, c.tags) << c.file;
    }
  }
}

TEST_F(VideoEncoderTest, WhatThisFfmpegLacksIsNamedWithWhatItHas) {
  struct Case {
    const char* name;
    VideoFormat format;
    std::vector<std::string> inMessage;
  };
  // The message must hold the rejected name, and for an encoder also one that this FFmpeg does
  // have.
  const Case cases[] = {
      {"video encoder", {"mp4", "no-such-video", "aac"}, {"out.mp4", "no-such-video", "libx264"}},
      {"audio encoder", {"matroska", "ffv1", "no-such-audio"}, {"no-such-audio", "flac"}},
      {"container", {"no-such-container", "ffv1", "flac"}, {"out.mp4", "no-such-container"}},
  };
  for (const Case& c : cases) {
    FfmpegEncoder encoder;
    std::string error;
    EXPECT_FALSE(encoder.Open((dir_ / "out.mp4").string(), c.format, VideoSettings{}, error)) << c.name;
    for (const std::string& part : c.inMessage) {
      EXPECT_NE(error.find(part), std::string::npos) << c.name << ": " << error;
    }
    // The message has to fit on one line, even with a list of names in it.
    EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
  }
  // An Open that fails must not leave an empty file behind.
  EXPECT_TRUE(FilesLeft().empty());
}

TEST_F(VideoEncoderTest, NothingIsLeftOfAFileNotFinishedOrNotWritable) {
  {
    // The encoder goes out of scope after one picture without Finish, and its destructor has to
    // remove what was written by then. The folder is checked only after the block for that reason.
    FfmpegEncoder encoder;
    ASSERT_TRUE(encoder.Open((dir_ / "out.mkv").string(), {"matroska", "ffv1", "flac"}, VideoSettings{}, error_))
        << error_;
    ptrdiff_t pitch = 0;
    std::fill_n(encoder.Canvas(pitch), pitch * VideoSettings{}.height, 0xFF000000u);
    ASSERT_TRUE(encoder.EncodePicture(error_)) << error_;
  }
  EXPECT_TRUE(FilesLeft().empty());

  // One encoder serves both failing calls, so a failed Open must leave it fit for another.
  FfmpegEncoder encoder;
  const std::string missing = (dir_ / "missing" / "out.mp4").string();
  EXPECT_FALSE(encoder.Open(missing, {"mp4", "libx264", "aac"}, VideoSettings{}, error_));
  // rfind with position 0 matches only at the start, so this tests the beginning of the message.
  // The system's reason after the colon is left open.
  EXPECT_EQ(error_.rfind("cannot write " + missing + ": ", 0), 0u) << error_;
  // Here the target is the folder itself, which exists but cannot be written as a file.
  EXPECT_FALSE(encoder.Open(dir_.string(), {"mp4", "libx264", "aac"}, VideoSettings{}, error_));
  EXPECT_NE(error_.find("directory"), std::string::npos) << error_;
  EXPECT_TRUE(FilesLeft().empty());
}

TEST(VideoFormatTest, TheFileNameChoosesContainerAndCodecs) {
  struct Case {
    const char* path;
    bool lossless;
    bool accepted;
    const char* container;
    const char* video;
    const char* audio;
  };
  // The extension counts whatever its case, and a dot in a folder's name does not. Lossless keeps
  // the Matroska container and changes both codecs.
  const Case cases[] = {
      {"show.mp4", false, true, "mp4", "libx264", "aac"},
      {"dir.d/SHOW.MKV", false, true, "matroska", "libx264", "aac"},
      {"show.mkv", true, true, "matroska", "ffv1", "flac"},
      {"show.mp4", true, false, "", "", ""},   // lossless only in .mkv
      {"show.avi", false, false, "", "", ""},  // neither
      {"mp4", false, false, "", "", ""},       // no extension
  };
  for (const Case& c : cases) {
    VideoFormat format;
    std::string error;
    EXPECT_EQ(ChooseVideoFormat(c.path, c.lossless, format, error), c.accepted) << c.path;
    // A refused name must appear in the message; the format is not looked at then.
    if (!c.accepted) {
      EXPECT_NE(error.find(c.path), std::string::npos) << error;
      continue;
    }
    EXPECT_EQ(format.container, c.container) << c.path;
    EXPECT_EQ(format.videoEncoder, c.video) << c.path;
    EXPECT_EQ(format.audioEncoder, c.audio) << c.path;
  }
}

}  // namespace
}  // namespace host
