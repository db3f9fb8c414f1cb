// show-record --video run as a program on fixture data: the file read back
// with libavformat, held against the frames.jsonl log, pictures and
// audio.wav written in the same run; and the ways it can fail.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "apps/child_process.h"
#include "apps/flat_json.h"
#include "host/video_reader.h"
#include "host/wav_reader.h"
#include "image/png_reader.h"
#include "show/sync_commands.h"
#include "support/show_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int Fps = 60;
constexpr int CanvasWidth = 480;
constexpr int CanvasHeight = 360;
// Rows of the fixture's songs last 6 ticks of 2.5 / 125 s.
constexpr double SecondsPerRow = 0.12;

struct VideoRun {
  test_process::Ending status;
  std::string errors;
  fs::path folder;
};

VideoRun RecordVideo(const fs::path& data, const std::vector<std::string>& options) {
  VideoRun run;
  run.folder = fixture::MakeRunFolder("video");
  test_process::Launch launch;
  launch.arguments = {test_process::BuiltProgram("show-record").string(), "--data", data.string()};
  launch.arguments.insert(launch.arguments.end(), options.begin(), options.end());
  launch.folder = run.folder;
  launch.errorFile = run.folder / "stderr.txt";
  run.status = test_process::RunToEnd(launch);
  run.errors = test_process::ReadText(launch.errorFile);
  return run;
}

fs::path DataFolder(const content::XmModule& song) {
  const fs::path folder = fixture::MakeRunFolder("data");
  fixture::WriteShowData(folder, fixture::DefaultBlocks(), song);
  return folder;
}

// A scene command on every row from 1 to `last`: the show passes its scenes
// in order, 0.12 s each.
content::XmModule SceneEveryRow(int last) {
  std::vector<fixture::SyncRow> cues = {{0, SetFade, 32}};
  for (int row = 1; row <= last; ++row) cues.push_back({row, NextScene, 0});
  return fixture::SyncModule(6, cues);
}

struct LoggedFrame {
  double time = 0;
  std::string mode;
  int width = 0;
  int height = 0;
  std::vector<uint8_t> palette;  // 768 bytes, 6-bit
  std::string image;
};

std::vector<LoggedFrame> ReadLog(const fs::path& dir) {
  std::vector<LoggedFrame> frames;
  std::ifstream log(dir / "frames.jsonl");
  for (std::string line; std::getline(log, line);) {
    const auto object = test_json::ParseFlatObject(line);
    if (!object) continue;
    LoggedFrame frame;
    auto number = [&](const char* key) {
      const test_json::Value* value = test_json::Find(*object, key);
      return value != nullptr ? value->number : NAN;
    };
    auto text = [&](const char* key) {
      const test_json::Value* value = test_json::Find(*object, key);
      return value != nullptr && value->kind == test_json::Value::String ? value->text : "";
    };
    frame.time = number("time");
    frame.mode = text("mode");
    frame.width = static_cast<int>(number("width"));
    frame.height = static_cast<int>(number("height"));
    const std::string hex = text("palette");
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
      frame.palette.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    frame.image = text("image");
    frames.push_back(std::move(frame));
  }
  return frames;
}

// The logged frame whose picture video frame k shows: the first that ended
// at k / fps or later.
size_t LoggedFrameOf(const std::vector<LoggedFrame>& log, int64_t k) {
  const double at = static_cast<double>(k) / Fps - 1e-9;
  size_t i = 0;
  while (i + 1 < log.size() && log[i].time < at) ++i;
  return i;
}

uint32_t DacColour(const std::vector<uint8_t>& palette, uint8_t index) {
  uint32_t colour = 0;
  for (int c = 0; c < 3; ++c) {
    const uint32_t v = palette[3 * index + c] & 0x3F;
    colour |= ((v << 2) | (v >> 4)) << (16 - 8 * c);
  }
  return colour;
}

// The source pixel under the centre of canvas pixel i, in one direction.
int Under(int i, int source, int picture) { return (2 * i + 1) * source / (2 * picture); }

// Every canvas pixel of the decoded picture against the palette colour of
// the source pixel under it; returns the number that differ.
int WrongPixels(const test_video::VideoPicture& picture, const LoggedFrame& logged,
                const test_png::DecodedPng& source) {
  int wrong = 0;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const int sx = Under(x, source.width, picture.width);
      const int sy = Under(y, source.height, picture.height);
      const uint8_t index = source.rows[static_cast<size_t>(sy) * source.width + sx];
      wrong += picture.At(x, y) != DacColour(logged.palette, index);
    }
  }
  return wrong;
}

// The lossless file of a run that passes through the modes: for each mode,
// a frame from the middle of its stretch holds exactly the palette colours
// of the pictures under it, and the sound is audio.wav's.
void CheckLosslessModes(bool vga, const std::vector<std::string>& modes) {
  const fs::path data = DataFolder(SceneEveryRow(14));
  std::vector<std::string> options = {"--video", "show.mkv", "--lossless", "--scaling", "nearest",
                                      "--size",  "480x360",  "--seconds",  "1.9",       "rec"};
  if (vga) options.push_back("--vga");
  const VideoRun run = RecordVideo(data, options);
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::vector<LoggedFrame> log = ReadLog(run.folder / "rec");
  ASSERT_FALSE(log.empty());

  // The middle video frame of each mode's stretch.
  std::map<std::string, std::vector<int64_t>> framesOfMode;
  const test_video::DecodedVideo counted =
      test_video::ReadVideo((run.folder / "show.mkv").string(), [](int64_t) { return false; });
  ASSERT_TRUE(counted.valid) << counted.error;
  for (int64_t k = 0; k < counted.frameCount; ++k) {
    framesOfMode[log[LoggedFrameOf(log, k)].mode].push_back(k);
  }
  std::map<int64_t, std::string> wanted;
  for (const std::string& mode : modes) {
    ASSERT_TRUE(framesOfMode.count(mode)) << mode;
    const std::vector<int64_t>& frames = framesOfMode[mode];
    wanted[frames[frames.size() / 2]] = mode;
  }
  const test_video::DecodedVideo video =
      test_video::ReadVideo((run.folder / "show.mkv").string(), [&](int64_t k) { return wanted.count(k) != 0; });
  ASSERT_TRUE(video.valid) << video.error;
  EXPECT_EQ(video.videoStreams, 1);
  EXPECT_EQ(video.audioStreams, 1);
  EXPECT_TRUE(video.everyPictureOfTheStreamSize);
  EXPECT_EQ(video.width, CanvasWidth);
  EXPECT_EQ(video.height, CanvasHeight);
  ASSERT_EQ(video.pictures.size(), wanted.size());
  for (size_t i = 0; i < video.pictures.size(); ++i) {
    const int64_t k = video.pictureNumbers[i];
    const LoggedFrame& logged = log[LoggedFrameOf(log, k)];
    const test_png::DecodedPng source = test_png::ReadPng((run.folder / "rec" / logged.image).string());
    ASSERT_EQ(source.width, logged.width) << wanted[k];
    EXPECT_EQ(WrongPixels(video.pictures[i], logged, source), 0) << wanted[k] << " in video frame " << k;
  }

  const test_wav::ParsedWav wav = test_wav::ParseWav((run.folder / "rec" / "audio.wav").string());
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(video.samples, wav.samples);
  // As long as the show: frame count and duration within one frame of the
  // sound's.
  const double showSeconds = static_cast<double>(wav.samples.size()) / wav.rate;
  EXPECT_NEAR(static_cast<double>(video.frameCount) / Fps, showSeconds, 1.0 / Fps);
  EXPECT_NEAR(video.seconds, showSeconds, 1.0 / Fps);
}

TEST(ShowRecordVideoTest, LosslessPicturesHoldThePaletteColoursOfEveryMode) {
  CheckLosslessModes(false, {"13h", "planar4", "vesa101"});
}

TEST(ShowRecordVideoTest, LosslessPicturesHoldThePlanarFallbackOfTheVgaOption) {
  CheckLosslessModes(true, {"13h", "planar4", "planar5"});
}

TEST(ShowRecordVideoTest, DefaultFileIsOneH264AndOneAacStreamAtSixtyFramesASecond) {
  const fs::path data = DataFolder(SceneEveryRow(14));
  const VideoRun run = RecordVideo(data, {"--video", "show.mp4", "--size", "320x240", "--seconds", "1"});
  ASSERT_EQ(run.status, 0) << run.errors;
  // Without a folder only the video is written.
  EXPECT_EQ(std::distance(fs::directory_iterator(run.folder), fs::directory_iterator()), 2)
      << "show.mp4 and stderr.txt";
  const test_video::DecodedVideo video =
      test_video::ReadVideo((run.folder / "show.mp4").string(), [](int64_t) { return false; });
  ASSERT_TRUE(video.valid) << video.error;
  EXPECT_EQ(video.videoCodec, "h264");
  EXPECT_EQ(video.audioCodec, "aac");
  EXPECT_EQ(video.frameRate.num, Fps * video.frameRate.den);
  EXPECT_EQ(video.width, 320);
  EXPECT_EQ(video.height, 240);
  EXPECT_TRUE(video.everyPictureOfTheStreamSize);
  EXPECT_EQ(video.frameCount,
            Fps);  // frames 0 ... 59: the Esc at 1 s ends the show
  // The summary names the file, its length and its size.
  EXPECT_NE(run.errors.find("wrote show.mp4: 0:01"), std::string::npos) << run.errors;
}

// A song that is silent until `row`, where the scene changes and a held
// square wave starts.
content::XmModule SoundAtSceneChange(int firstScenes, int row) {
  std::vector<fixture::SyncRow> cues = {{0, SetFade, 32}};
  for (int r = 1; r <= firstScenes; ++r) cues.push_back({r, NextScene, 0});
  cues.push_back({row, NextScene, 0});
  content::XmModule module = fixture::SyncModule(6, cues);
  fixture::UseSquareWave(module, 100);
  content::XmCell& note = module.patterns[0].At(row, 0, module.channels);
  note.note = 49;
  note.instrument = 1;
  return module;
}

double Difference(const test_video::VideoPicture& a, const test_video::VideoPicture& b) {
  double sum = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      sum +=
          std::abs(static_cast<int>((a.pixels[i] >> shift) & 0xFF) - static_cast<int>((b.pixels[i] >> shift) & 0xFF));
    }
  }
  return sum / static_cast<double>(a.pixels.size() * 3);
}

// The first sample of the decoded sound that is loud.
size_t FirstLoudSample(const std::vector<int16_t>& samples) {
  size_t loud = 0;
  while (loud < samples.size() && std::abs(samples[loud]) < 1000) ++loud;
  return loud;
}

// The still 360x240 picture (scene index 10) ends at a scene command on
// row 20, where the sound starts. The show takes the command a few of the
// kit's ticks after the row is heard and shows the next scene at the frame
// after that (frames.jsonl and audio.wav tell when); the decoded file keeps
// both moments to within one frame, in both formats: its first picture
// that differs from the still one, and its first loud sample.
TEST(ShowRecordVideoTest, SceneChangeAndItsSyncRowKeepTheirTimesInTheDecodedStreams) {
  const int row = 20;
  const fs::path data = DataFolder(SoundAtSceneChange(10, row));
  for (const char* file : {"show.mp4", "show.mkv"}) {
    std::vector<std::string> options = {"--video", file, "--size", "320x240", "--seconds", "2.7", "rec"};
    if (std::string(file) == "show.mkv") options.push_back("--lossless");
    const VideoRun run = RecordVideo(data, options);
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<LoggedFrame> log = ReadLog(run.folder / "rec");
    const test_wav::ParsedWav wav = test_wav::ParseWav((run.folder / "rec" / "audio.wav").string());
    ASSERT_TRUE(wav.valid);
    const test_video::DecodedVideo video = test_video::ReadVideo((run.folder / file).string());
    ASSERT_TRUE(video.valid) << video.error;

    // In the show: the row heard, and the first frame of the next scene.
    const double heard = static_cast<double>(FirstLoudSample(wav.samples)) / wav.rate;
    EXPECT_NEAR(heard, row * SecondsPerRow, 0.001);
    int64_t shown = 0;
    while (shown < video.frameCount && log[LoggedFrameOf(log, shown)].mode != "planar4") ++shown;
    while (shown < video.frameCount && log[LoggedFrameOf(log, shown)].mode == "planar4") ++shown;
    ASSERT_LT(shown, video.frameCount) << file;

    // In the file.
    const auto still = static_cast<size_t>((heard - 0.3) * Fps);
    size_t changed = still + 1;
    while (changed < video.pictures.size() && Difference(video.pictures[changed], video.pictures[still]) < 8.0) {
      ++changed;
    }
    ASSERT_LT(changed, video.pictures.size()) << file;
    const size_t loud = FirstLoudSample(video.samples);
    ASSERT_LT(loud, video.samples.size()) << file;
    EXPECT_NEAR(static_cast<double>(loud) / video.sampleRate, heard, 1.0 / Fps) << file;
    EXPECT_NEAR(static_cast<double>(changed), static_cast<double>(shown), 1.0) << file;
  }
}

// Nothing under the file's name (nor its temporary name) after a failure;
// one line naming the file, status 1 (2 for a name the command line refuses).
TEST(ShowRecordVideoTest, FailuresLeaveNoFileAndSayWhyInOneLine) {
  const fs::path data = DataFolder(SceneEveryRow(14));
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    const char* file;
    const char* says;
    int status = 1;
  };
  const Case cases[] = {
      {"unwritable folder", {"--video", "missing/show.mp4"}, "missing/show.mp4", "missing/show.mp4"},
      {"not a video name", {"--video", "show.avi"}, "show.avi", "show.avi", 2},
      {"lossless in mp4", {"--video", "show.mp4", "--lossless"}, "show.mp4", "show.mp4", 2},
      // A run cut short is not the show.
      {"frame limit", {"--video", "show.mp4", "--max-frames", "10"}, "show.mp4", "--max-frames"},
      // The disk fills: the file-size limit of the shell stands in for it.
      {"full disk",
       {"--video", "show.mkv", "--lossless", "--size", "320x240"},
       "show.mkv",
       "cannot write show.mkv: File too large"},
  };
  for (const Case& c : cases) {
    const fs::path folder = fixture::MakeRunFolder("failure");
    test_process::Launch launch;
    launch.arguments = {"/bin/sh",
                        "-c",
                        "ulimit -f 200; trap '' XFSZ; exec \"$0\" \"$@\"",
                        test_process::BuiltProgram("show-record").string(),
                        "--data",
                        data.string(),
                        "--seconds",
                        "1.5"};
    launch.arguments.insert(launch.arguments.end(), c.arguments.begin(), c.arguments.end());
    launch.folder = folder;
    launch.errorFile = folder / "stderr.txt";
    EXPECT_EQ(test_process::RunToEnd(launch), c.status) << c.name;
    std::string errors = test_process::ReadText(launch.errorFile);
    while (!errors.empty() && errors.back() == '\n') errors.pop_back();
    const std::string lastLine = errors.substr(errors.rfind('\n') + 1);
    EXPECT_EQ(lastLine.rfind("show-record: ", 0), 0u) << c.name << ": " << errors;
    EXPECT_NE(lastLine.find(c.says), std::string::npos) << c.name << ": " << errors;
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
      if (entry.path().filename() != "stderr.txt") left.push_back(entry.path().filename());
    }
    EXPECT_TRUE(left.empty()) << c.name << ": " << (left.empty() ? "" : left.front());
  }
}

// The encoder is a library beside the program: a copy of the program
// without it records no video and says which library it missed.
TEST(ShowRecordVideoTest, AProgramWithoutItsVideoLibrarySaysSoInOneLine) {
  const fs::path data = DataFolder(SceneEveryRow(14));
  const fs::path folder = fixture::MakeRunFolder("alone");
  fs::copy_file(test_process::BuiltProgram("show-record"), folder / "show-record");
  test_process::Launch launch;
  launch.arguments = {(folder / "show-record").string(), "--data", data.string(), "--video", "show.mp4"};
  launch.folder = folder;
  launch.errorFile = folder / "stderr.txt";
  EXPECT_EQ(test_process::RunToEnd(launch), 1);
  const std::string errors = test_process::ReadText(launch.errorFile);
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_EQ(errors.rfind("show-record: cannot find the video encoder libshow-video.so beside " + folder.string(), 0),
            0u)
      << errors;
  EXPECT_FALSE(fs::exists(folder / "show.mp4"));
}

// The song's length for the progress line is read as the kit reads the
// song: a FIFO in its place is refused, not waited on, and the show says so.
TEST(ShowRecordVideoTest, ASongThatIsNoFileStopsTheRunInsteadOfStallingIt) {
  const fs::path data = fixture::MakeRunFolder("data");
  fixture::WriteShowData(data, fixture::DefaultBlocks(), fixture::VisibleModule());
  fs::remove(data / "data.dt2");
  ASSERT_EQ(mkfifo((data / "data.dt2").c_str(), 0600), 0);
  const VideoRun run = RecordVideo(data, {"--video", "show.mp4"});
  EXPECT_EQ(run.status, 1) << run.errors;
  EXPECT_NE(run.errors.find("data.dt2"), std::string::npos) << run.errors;
  EXPECT_FALSE(fs::exists(run.folder / "show.mp4"));
}

}  // namespace
