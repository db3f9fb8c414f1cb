// show-record run as a program on fixture data: the frames.jsonl log, the
// pictures and the audio it writes, its options and its errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "apps/child_process.h"
#include "apps/flat_json.h"
#include "host/wav_reader.h"
#include "image/png_reader.h"
#include "show/scene_status.h"
#include "show/sync_commands.h"
#include "support/show_fixture.h"
#include "support/wait_until.h"

namespace {

namespace fs = std::filesystem;
using test_json::FlatObject;
using test_json::Value;

const std::vector<std::string> FrameKeys = {"frame", "time", "tick",  "sceneIndex", "bound",   "scene",
                                            "t",     "mode", "width", "height",     "palette", "image"};

struct Recording {
  test_process::Ending status;
  std::string errors;
  fs::path dir;
  std::vector<FlatObject> frames;
  bool allLinesParsed = true;
};

// Runs show-record in a folder of its own (`folderName` within the test's)
// with `options` and the output directory "rec" given relative to that
// folder, and reads what it wrote.
Recording Record(const fs::path& data, std::vector<std::string> options, rlim_t fileSizeLimit = 0,
                 const std::string& folderName = "run") {
  const fs::path folder = fixture::MakeRunFolder(folderName);
  test_process::Launch launch;
  launch.fileSizeLimit = fileSizeLimit;
  launch.arguments = {test_process::BuiltProgram("show-record").string(), "--data", data.string()};
  launch.arguments.insert(launch.arguments.end(), options.begin(), options.end());
  launch.arguments.push_back("rec");
  launch.folder = folder;
  launch.errorFile = folder / "stderr.txt";
  Recording recording;
  recording.status = test_process::RunToEnd(launch);
  recording.errors = test_process::ReadText(launch.errorFile);
  recording.dir = folder / "rec";
  std::ifstream log(recording.dir / "frames.jsonl");
  for (std::string line; std::getline(log, line);) {
    auto object = test_json::ParseFlatObject(line);
    if (!object) {
      recording.allLinesParsed = false;
      continue;
    }
    recording.frames.push_back(*object);
  }
  return recording;
}

fs::path DataFolder(const content::XmModule& song) {
  const fs::path folder = fixture::MakeRunFolder("data");
  fixture::WriteShowData(folder, fixture::DefaultBlocks(), song);
  return folder;
}

double Number(const FlatObject& frame, const char* key) {
  const Value* value = test_json::Find(frame, key);
  return value != nullptr && value->kind == Value::Number ? value->number : NAN;
}

std::string Text(const FlatObject& frame, const char* key) {
  const Value* value = test_json::Find(frame, key);
  return value != nullptr && value->kind == Value::String ? value->text : "";
}

bool IsNull(const FlatObject& frame, const char* key) {
  const Value* value = test_json::Find(frame, key);
  return value != nullptr && value->kind == Value::Null;
}

std::vector<uint8_t> HexBytes(const std::string& hex) {
  std::vector<uint8_t> bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

TEST(ShowRecordTest, EveryOutputFrameHasItsLineItsPictureAndTheRunItsAudio) {
  const fs::path data = DataFolder(fixture::VisibleModule());
  const Recording rec = Record(data, {"--fps", "35", "--seconds", "1", "--rate", "22050"});
  ASSERT_EQ(rec.status, 0) << rec.errors;
  ASSERT_TRUE(rec.allLinesParsed);
  ASSERT_GT(rec.frames.size(), 30u);  // one second at 35 frames per second

  double lastTime = -1.0;
  int32_t lastBoundOneT = -1;
  bool sawVisiblePalette = false;
  for (size_t i = 0; i < rec.frames.size(); ++i) {
    const FlatObject& frame = rec.frames[i];
    std::vector<std::string> keys;
    for (const auto& [key, value] : frame) keys.push_back(key);
    ASSERT_EQ(keys, FrameKeys) << "line " << i;
    EXPECT_EQ(Number(frame, "frame"), static_cast<double>(i));
    // Time moves on by whole output frames of 1/35 s.
    const double time = Number(frame, "time");
    EXPECT_GT(time, lastTime) << "line " << i;
    EXPECT_NEAR(time * 35.0, std::round(time * 35.0), 1e-6) << "line " << i;
    lastTime = time;

    const std::string palette = Text(frame, "palette");
    ASSERT_EQ(palette.size(), 1536u);
    EXPECT_EQ(palette.find_first_not_of("0123456789abcdef"), std::string::npos);
    const std::vector<uint8_t> dac = HexBytes(palette);
    for (const uint8_t v : dac) ASSERT_LT(v, 64) << "line " << i;

    if (Number(frame, "bound") == 1) {
      EXPECT_EQ(Text(frame, "mode"), "13h");
      EXPECT_EQ(Number(frame, "width"), 320);
      EXPECT_EQ(Number(frame, "height"), 200);
      ASSERT_FALSE(IsNull(frame, "t")) << "line " << i;
      EXPECT_GE(Number(frame, "t"), lastBoundOneT);
      lastBoundOneT = static_cast<int32_t>(Number(frame, "t"));
      for (const uint8_t v : dac) sawVisiblePalette = sawVisiblePalette || v != 0;
    }

    // Every frame's picture, named in its line, holds the scan-out it describes.
    const std::string image = Text(frame, "image");
    char expectedName[32];
    std::snprintf(expectedName, sizeof expectedName, "frame-%06zu.png", i);
    ASSERT_EQ(image, expectedName);
    if (i % 10 != 0) continue;  // reading every picture back adds nothing
    const test_png::DecodedPng png = test_png::ReadPng((rec.dir / image).string());
    EXPECT_EQ(png.colourType, PNG_COLOR_TYPE_PALETTE) << image;
    EXPECT_EQ(png.bitDepth, 8);
    EXPECT_EQ(png.width, Number(frame, "width"));
    EXPECT_EQ(png.height, Number(frame, "height"));
    ASSERT_EQ(png.palette.size(), 256u);
    for (int c = 0; c < 256; ++c) {
      const uint8_t v = dac[3 * c + 1];
      ASSERT_EQ(png.palette[c].green, static_cast<uint8_t>((v << 2) | (v >> 4))) << image;
    }
  }
  EXPECT_GE(lastBoundOneT, 0) << "no frame of the first scene";
  EXPECT_TRUE(sawVisiblePalette) << "the song's SetFade 32 never showed the palette";
  // Esc at 1 s ends the show.
  EXPECT_GE(lastTime, 1.0);
  EXPECT_LT(lastTime, 1.1);
  // The progress line ends the run with a newline.
  EXPECT_NE(rec.errors.find("show-record:"), std::string::npos);

  // The mix covers the run: the kit mixes 1/100 s or so per timer tick.
  const test_wav::ParsedWav wav = test_wav::ParseWav((rec.dir / "audio.wav").string());
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(wav.rate, 22050u);
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.bitsPerSample, 16);
  EXPECT_NEAR(static_cast<double>(wav.samples.size()), lastTime * 22050, 0.05 * 22050);
}

TEST(ShowRecordTest, EveryNthPictureAndSilenceOfTheRunsLength) {
  const fs::path data = DataFolder(fixture::VisibleModule());
  const Recording rec = Record(data, {"--every", "4", "--silent", "--esc-at", "0.5"});
  ASSERT_EQ(rec.status, 0) << rec.errors;
  ASSERT_GT(rec.frames.size(), 8u);
  for (size_t i = 0; i < rec.frames.size(); ++i) {
    const bool wanted = i % 4 == 0;
    EXPECT_EQ(IsNull(rec.frames[i], "image"), !wanted) << "line " << i;
    char name[32];
    std::snprintf(name, sizeof name, "frame-%06zu.png", i);
    EXPECT_EQ(fs::exists(rec.dir / name), wanted) << name;
  }
  const double lastTime = Number(rec.frames.back(), "time");
  const test_wav::ParsedWav wav = test_wav::ParseWav((rec.dir / "audio.wav").string());
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(wav.rate, 44100u);
  // Silence as long as the run: from its last frame to at most one more.
  EXPECT_GE(wav.samples.size(), static_cast<size_t>(std::floor(lastTime * 44100)));
  EXPECT_LE(wav.samples.size(), static_cast<size_t>(std::ceil((lastTime + 1.0 / 70) * 44100)));
  for (const int16_t sample : wav.samples) ASSERT_EQ(sample, 0);
}

// Thirteen scene commands take the show to the scene with bound 14, the
// 640x480 picture: in VESA mode, or with --vga in planar mode 5.
TEST(ShowRecordTest, VgaOptionReachesTheShowAsItsSingleArgument) {
  std::vector<fixture::SyncRow> rows = {{0, SetFade, 32}};
  for (int row = 1; row <= 13; ++row) rows.push_back({row, NextScene, 0});
  const fs::path data = DataFolder(fixture::SyncModule(6, rows));
  for (const bool vga : {false, true}) {
    std::vector<std::string> options = {"--every", "100000", "--seconds", "3"};
    if (vga) options.push_back("--vga");
    const Recording rec = Record(data, options);
    ASSERT_EQ(rec.status, 0) << rec.errors;
    std::set<std::string> modes;
    std::set<int> bounds;
    for (const FlatObject& frame : rec.frames) {
      modes.insert(Text(frame, "mode"));
      bounds.insert(static_cast<int>(Number(frame, "bound")));
      if (Number(frame, "bound") == 11) {
        EXPECT_EQ(Text(frame, "mode"), "planar4");
        EXPECT_EQ(Number(frame, "width"), 360);
        EXPECT_EQ(Number(frame, "height"), 240);
      }
    }
    EXPECT_TRUE(bounds.count(14)) << "vga " << vga;
    EXPECT_EQ(modes.count("planar5"), vga ? 1u : 0u);
    EXPECT_EQ(modes.count("vesa101"), vga ? 0u : 1u);
  }
}

// Into a log (stderr is a file here) the progress comes as plain lines, one
// as each scene begins and one at the end, which names the last scene shown.
TEST(ShowRecordTest, ProgressInALogIsALineAtEachSceneAndTheLastSceneShown) {
  std::vector<fixture::SyncRow> rows = {{0, SetFade, 32}};
  for (int row : {5, 10, 15}) rows.push_back({row, NextScene, 0});
  const fs::path data = DataFolder(fixture::SyncModule(6, rows));
  const Recording rec = Record(data, {"--no-images", "--silent", "--seconds", "2.5"});
  ASSERT_EQ(rec.status, 0) << rec.errors;
  EXPECT_EQ(rec.errors.find('\r'), std::string::npos) << rec.errors;
  std::vector<int> scenesBegun;
  for (const FlatObject& frame : rec.frames) {
    const int scene = SceneOfBound(static_cast<int32_t>(Number(frame, "bound")));
    if (scene != 0 && (scenesBegun.empty() || scenesBegun.back() != scene)) scenesBegun.push_back(scene);
  }
  ASSERT_EQ(scenesBegun, (std::vector<int>{1, 2, 3, 4}));
  std::vector<int> scenesSaid;
  std::istringstream lines(rec.errors);
  for (std::string line; std::getline(lines, line);) {
    double seconds = 0;
    int scene = -1;
    long long frames = 0, pictures = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "show-record: %lf s  scene %d  %lld frames, %lld pictures written", &seconds,
                          &scene, &frames, &pictures),
              4)
        << line;
    scenesSaid.push_back(scene);
  }
  std::vector<int> expected = scenesBegun;
  expected.push_back(scenesBegun.back());
  EXPECT_EQ(scenesSaid, expected) << rec.errors;
}

std::vector<std::string> LogLines(const fs::path& dir) {
  std::ifstream log(dir / "frames.jsonl");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

// Without pictures a frame's mode, size and palette come from the registers
// instead of the scan-out: through every mode of the show (text, 13h, the
// planar modes, VESA) the lines stay those of a run that writes every picture.
TEST(ShowRecordTest, NoImagesLogsTheSameLinesAndWritesNoPicture) {
  std::vector<fixture::SyncRow> rows = {{0, SetFade, 32}};
  for (int row = 1; row <= 19; ++row) rows.push_back({row, NextScene, 0});
  const fs::path data = DataFolder(fixture::SyncModule(6, rows));
  // Each run replaces the last one's folder: keep the lines of the first.
  const Recording pictures = Record(data, {"--seconds", "4", "--silent"});
  ASSERT_EQ(pictures.status, 0) << pictures.errors;
  const std::vector<std::string> withPictures = LogLines(pictures.dir);
  std::set<std::string> modes;
  for (const FlatObject& frame : pictures.frames) modes.insert(Text(frame, "mode"));
  EXPECT_GE(modes.size(), 3u) << "the run passes through too few modes";

  const Recording none = Record(data, {"--seconds", "4", "--silent", "--no-images"});
  ASSERT_EQ(none.status, 0) << none.errors;
  const std::vector<std::string> without = LogLines(none.dir);
  ASSERT_EQ(without.size(), withPictures.size());
  for (size_t i = 0; i < without.size(); ++i) {
    char name[48];
    std::snprintf(name, sizeof name, "\"image\":\"frame-%06zu.png\"}", i);
    std::string expected = withPictures[i];
    const size_t at = expected.rfind(name);
    ASSERT_NE(at, std::string::npos) << "line " << i;
    expected.replace(at, std::strlen(name), "\"image\":null}");
    ASSERT_EQ(without[i], expected) << "line " << i;
  }
  for (const auto& entry : fs::directory_iterator(none.dir)) {
    EXPECT_NE(entry.path().extension(), ".png") << entry.path();
  }
}

// A song that loops before the show's end would make a recording without
// end: the frame limit stops it, in order, and says so.
TEST(ShowRecordTest, TheFrameLimitEndsAShowThatNeverEnds) {
  const fs::path data = DataFolder(fixture::VisibleModule());
  const Recording rec = Record(data, {"--silent", "--no-images", "--max-frames", "90"});
  EXPECT_EQ(rec.status, 1);
  EXPECT_NE(rec.errors.find("stopped at the limit of 90 frames before the show ended"), std::string::npos)
      << rec.errors;
  EXPECT_TRUE(rec.allLinesParsed);
  EXPECT_EQ(rec.frames.size(), 90u);
}

// A full disk, stood in for by a file size limit: the run stops at the first
// failed write, in order, leaving whole lines, a WAV file whose header tells
// its samples, and no empty or cut picture.
TEST(ShowRecordTest, AFullDiskStopsTheRunAndLeavesWholeFiles) {
  constexpr rlim_t Limit = 150'000;
  const fs::path data = DataFolder(fixture::VisibleModule());
  const Recording rec = Record(data, {"--seconds", "30"}, Limit);
  EXPECT_EQ(rec.status, 1);
  EXPECT_NE(rec.errors.find("cannot write"), std::string::npos) << rec.errors;
  EXPECT_TRUE(rec.allLinesParsed);
  ASSERT_FALSE(rec.frames.empty());
  // Stopped at once: the audio fills the limit within two seconds.
  EXPECT_LT(Number(rec.frames.back(), "time"), 3.0);
  const test_wav::ParsedWav wav = test_wav::ParseWav((rec.dir / "audio.wav").string());
  EXPECT_TRUE(wav.valid);
  EXPECT_FALSE(wav.samples.empty());
  for (const auto& entry : fs::directory_iterator(rec.dir)) {
    if (entry.path().extension() != ".png") continue;
    EXPECT_TRUE(test_png::ReadPng(entry.path().string()).width > 0) << entry.path();
  }
}

// Ctrl+C or SIGTERM: the run stops in order, its files whole, with the
// status a shell expects and one line that says so.
TEST(ShowRecordTest, AStopSignalEndsTheRunInOrderWithItsFilesWhole) {
  const struct {
    int signal;
    int status;
    const char* says;
  } cases[] = {{SIGINT, 130, "stopped by SIGINT"}, {SIGTERM, 143, "stopped by SIGTERM"}};
  const fs::path data = DataFolder(fixture::VisibleModule());
  for (const auto& c : cases) {
    const fs::path folder = fixture::MakeRunFolder("signal");
    test_process::Launch launch;
    launch.arguments = {test_process::BuiltProgram("show-record").string(), "--data", data.string(), "rec"};
    launch.folder = folder;
    launch.errorFile = folder / "stderr.txt";
    test_process::ChildProcess child;
    ASSERT_TRUE(child.Start(launch));
    // The show never ends by itself: wait for its first lines, then stop it.
    ASSERT_TRUE(test_wait::WaitUntil([&] {
      std::error_code missing;
      const auto size = fs::file_size(folder / "rec" / "frames.jsonl", missing);
      return !missing && size > 100000;
    }));
    kill(child.Pid(), c.signal);
    EXPECT_EQ(child.Wait(), test_process::Ending::Exited(c.status)) << c.says;
    EXPECT_NE(test_process::ReadText(launch.errorFile).find(c.says), std::string::npos) << c.says;
    std::ifstream log(folder / "rec" / "frames.jsonl");
    int lines = 0;
    for (std::string line; std::getline(log, line); ++lines) {
      EXPECT_TRUE(test_json::ParseFlatObject(line).has_value()) << c.says << " line " << lines;
    }
    EXPECT_GT(lines, 0);
    EXPECT_TRUE(test_wav::ParseWav((folder / "rec" / "audio.wav").string()).valid) << c.says;
  }
}

TEST(ShowRecordTest, UserErrorsEndInOneLine) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int status;
    const char* says;
  };
  const fs::path empty = fixture::MakeRunFolder("empty");
  const fs::path data = DataFolder(fixture::VisibleModule());
  const Case cases[] = {
      {"no directory", {}, 2, "usage: show-record"},
      {"unknown option", {"--speed", "2", "out"}, 2, "usage: show-record"},
      {"bad value", {"--fps", "fast", "out"}, 2, "usage: show-record"},
      {"missing data directory", {"--data", (empty / "nowhere").string(), "out"}, 1, "cannot use data directory"},
      {"output under a file", {"--data", data.string(), "/dev/null/out"}, 1, "cannot create output directory"},
      // Where it looked and how to make them, as the window's show says it.
      {"no data files",
       {"--data", empty.string(), "--silent", "out"},
       1,
       "show-record: data.dt1 and data.dt2 are not in the data directory "},
      {"no data files here",
       {"--silent", "out"},
       1,
       "show-record: data.dt1 and data.dt2 are not in the current directory "},
      {"no data files for the video", {"--video", "show.mkv"}, 1, "show-record: data.dt1 and data.dt2 are not in "},
  };
  for (const Case& c : cases) {
    const fs::path folder = fixture::MakeRunFolder("errors");
    test_process::Launch launch;
    launch.arguments = {test_process::BuiltProgram("show-record").string()};
    launch.arguments.insert(launch.arguments.end(), c.arguments.begin(), c.arguments.end());
    launch.folder = folder;
    launch.errorFile = folder / "stderr.txt";
    EXPECT_EQ(test_process::RunToEnd(launch), c.status) << c.name;
    const std::string errors = test_process::ReadText(launch.errorFile);
    EXPECT_NE(errors.find(c.says), std::string::npos) << c.name << ": " << errors;
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << c.name << ": " << errors;
    std::vector<fs::path> written;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path() != launch.errorFile) written.push_back(entry.path());
    }
    EXPECT_EQ(written, std::vector<fs::path>{}) << c.name << ": a run that cannot start writes nothing";
  }
}

// A song whose first channel plays a held square wave, so that the mix is
// not silent, with `rows` on the sync channel.
content::XmModule AudibleSong(const std::vector<fixture::SyncRow>& rows) {
  content::XmModule module = fixture::SyncModule(6, rows);
  fixture::UseSquareWave(module, 60);
  content::XmCell& note = module.patterns[0].At(0, 0, module.channels);
  note.note = 49;
  note.instrument = 1;
  return module;
}

// The first frame whose scene counter has reached each value, by tick.
std::map<int, double> FirstTickOfEachSceneIndex(const Recording& rec) {
  std::map<int, double> first;
  for (const FlatObject& frame : rec.frames) {
    first.emplace(static_cast<int>(Number(frame, "sceneIndex")), Number(frame, "tick"));
  }
  return first;
}

// Rows last 6 ticks of 2.5 / 125 s: row r is heard at 0.12 r seconds, which
// the kit's timer counts as 0.12 r x 1,193,180 / 11,931 ticks. The command is
// taken at the tick after its first sample is mixed, and the frame that shows
// it ends at most one output frame (1.43 ticks) later.
TEST(ShowRecordTest, SceneChangesAtTheTickTheirRowIsHeardAndTheAudioHoldsTheMusic) {
  const int rows[] = {4, 9, 15};
  std::vector<fixture::SyncRow> cues = {{0, SetFade, 32}};
  for (int row : rows) cues.push_back({row, NextScene, 0});
  const fs::path data = DataFolder(AudibleSong(cues));
  const Recording rec = Record(data, {"--every", "100000", "--seconds", "2.5"});
  ASSERT_EQ(rec.status, 0) << rec.errors;
  const std::map<int, double> first = FirstTickOfEachSceneIndex(rec);
  for (int k = 1; k <= 3; ++k) {
    const double heard = 0.12 * rows[k - 1] * 1193180.0 / 11931.0;
    ASSERT_TRUE(first.count(k)) << "scene index " << k;
    EXPECT_GE(first.at(k), std::floor(heard)) << "scene index " << k;
    EXPECT_LE(first.at(k), std::ceil(heard) + 3) << "scene index " << k;
  }
  const test_wav::ParsedWav wav = test_wav::ParseWav((rec.dir / "audio.wav").string());
  ASSERT_TRUE(wav.valid);
  double energy = 0;
  for (const int16_t sample : wav.samples) energy += static_cast<double>(sample) * sample;
  EXPECT_GT(std::sqrt(energy / wav.samples.size()), 300.0) << "the square wave is not in the mix";
}

int NonZeroPixels(const test_png::DecodedPng& png, int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) count += png.rows[y * png.width + x] != 0;
  }
  return count;
}

// The fixture's small square flies in the first scene, drawn on a cleared
// screen in its first frame, and turns in the animated scene over a black
// backdrop: it shows in the middle and nowhere near the corners.
TEST(ShowRecordTest, TheTexturedSquareShowsInBothThreeDimensionalScenes) {
  content::DataBlockSet blocks = fixture::DefaultBlocks();
  blocks[block::C0.number].assign(PictureBytes, 0);
  std::vector<fixture::SyncRow> cues = {{0, SetFade, 32}};
  for (int row = 1; row <= 12; ++row) cues.push_back({row, NextScene, 0});
  const fs::path data = fixture::MakeRunFolder("data");
  fixture::WriteShowData(data, blocks, fixture::SyncModule(6, cues));
  const Recording rec = Record(data, {"--seconds", "2.2"});
  ASSERT_EQ(rec.status, 0) << rec.errors;

  std::vector<std::string> flight, animated;
  for (const FlatObject& frame : rec.frames) {
    const int bound = static_cast<int>(Number(frame, "bound"));
    if (bound == 1) flight.push_back(Text(frame, "image"));
    if (bound == 13) animated.push_back(Text(frame, "image"));
  }
  ASSERT_FALSE(flight.empty());
  ASSERT_GT(animated.size(), 2u);
  // The flight: half a side of 300 units at view depth 8,000 is about 43
  // pixels across (stretched by 112/100) and 38 down.
  const test_png::DecodedPng first = test_png::ReadPng((rec.dir / flight.front()).string());
  EXPECT_EQ(NonZeroPixels(first, 130, 75, 190, 125), 61 * 51);
  EXPECT_EQ(NonZeroPixels(first, 0, 0, 100, 50), 0);
  EXPECT_EQ(NonZeroPixels(first, 220, 150, 319, 199), 0);
  // The animated scene: half a side of 10 units at depth 200 is 51 pixels.
  const test_png::DecodedPng later = test_png::ReadPng((rec.dir / animated[2]).string());
  EXPECT_EQ(NonZeroPixels(later, 120, 60, 200, 140), 81 * 81);
  EXPECT_EQ(NonZeroPixels(later, 0, 0, 100, 40), 0);
  EXPECT_EQ(NonZeroPixels(later, 220, 160, 319, 199), 0);
}

}  // namespace

namespace start {

// A short show: the palette shown from row 0, flashes, and one scene command
// every 12 rows (1.44 s), so that each scene, the stateful ones among them,
// runs long enough to carry state from frame to frame.
constexpr int RowsPerScene = 12;
constexpr double SecondsPerRow = 0.12;  // 6 ticks of 2.5 / 125 s

std::vector<fixture::SyncRow> ShortShowCues() {
  std::vector<fixture::SyncRow> cues = {{0, SetFade, 32}};
  for (int n = 1; n <= 18; ++n) {
    cues.push_back({RowsPerScene * n - 6, Flash, 8});
    cues.push_back({RowsPerScene * n, NextScene, 0});
  }
  return cues;
}

// When scene n (1 to 18) starts to be heard: the n-1st scene command.
double SceneStart(int scene) { return (scene - 1) * RowsPerScene * SecondsPerRow; }

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Bytes(const fs::path& file) { return test_process::ReadText(file); }

// Holds a recording from a start against the whole run it is part of: its
// frames are the whole run's from the first at or after the start, line for
// line and picture for picture, and its audio is the end of the whole run's.
void ExpectPartOfWholeRun(const Recording& whole, const Recording& part, const std::string& name) {
  ASSERT_EQ(part.status, 0) << name << ": " << part.errors;
  const std::vector<std::string> wholeLines = Lines(whole.dir / "frames.jsonl");
  const std::vector<std::string> partLines = Lines(part.dir / "frames.jsonl");
  ASSERT_FALSE(partLines.empty()) << name;
  const auto first = static_cast<size_t>(Number(part.frames.front(), "frame"));
  ASSERT_EQ(partLines.size(), wholeLines.size() - first) << name;
  int pictures = 0;
  for (size_t i = 0; i < partLines.size(); ++i) {
    ASSERT_EQ(partLines[i], wholeLines[first + i]) << name << ", frame " << first + i;
    const std::string image = Text(part.frames[i], "image");
    if (image.empty()) continue;
    ++pictures;
    ASSERT_EQ(Bytes(part.dir / image), Bytes(whole.dir / image)) << name << ", " << image;
  }
  EXPECT_GT(pictures, 0) << name;
  const test_wav::ParsedWav wholeWav = test_wav::ParseWav((whole.dir / "audio.wav").string());
  const test_wav::ParsedWav partWav = test_wav::ParseWav((part.dir / "audio.wav").string());
  ASSERT_TRUE(wholeWav.valid && partWav.valid) << name;
  ASSERT_LE(partWav.samples.size(), wholeWav.samples.size()) << name;
  const size_t offset = wholeWav.samples.size() - partWav.samples.size();
  EXPECT_TRUE(std::equal(partWav.samples.begin(), partWav.samples.end(),
                         wholeWav.samples.begin() + static_cast<std::ptrdiff_t>(offset)))
      << name;
  // The audio starts with the first written frame: at the end of the one
  // before, whose last timer tick mixed up to it (a tick mixes 11,931 /
  // 1,193,180 s).
  const double startedAt = first == 0 ? 0.0 : Number(whole.frames[first - 1], "time");
  const double tickShare = 22050.0 * 11931 / 1193180;
  EXPECT_LE(static_cast<double>(offset), startedAt * 22050 + 1) << name;
  EXPECT_GT(static_cast<double>(offset), startedAt * 22050 - tickShare - 1) << name;
}

TEST(ShowRecordStartTest, FramesAndAudioFromAStartAreThoseOfTheWholeRun) {
  const fs::path data = DataFolder(AudibleSong(ShortShowCues()));
  const std::vector<std::string> common = {"--fps",  "35",    "--every",  "3",
                                           "--rate", "22050", "--esc-at", std::to_string(SceneStart(17) + 1.0)};
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.end(), common.begin(), common.end());
    return more;
  };
  const Recording whole = Record(data, common, 0, "whole");
  ASSERT_EQ(whole.status, 0) << whole.errors;

  // The whole run's first frame that ends at or after `seconds`, and its
  // first frame under `bound`.
  const auto firstAtTime = [&](double seconds) {
    size_t n = 0;
    while (n < whole.frames.size() && Number(whole.frames[n], "time") < seconds) ++n;
    return n;
  };
  const auto firstUnder = [&](int32_t bound) {
    size_t n = 0;
    while (n < whole.frames.size() && Number(whole.frames[n], "bound") < bound) ++n;
    return n;
  };
  // A time that prints and reads back as exactly the same double.
  const auto text = [](double seconds) {
    std::ostringstream out;
    out.precision(17);
    out << seconds;
    return out.str();
  };
  struct StartCase {
    std::string name;
    std::vector<std::string> options;
    size_t first;  // the whole run's frame the recording starts with
  };
  std::vector<StartCase> cases;
  for (const auto& [name, scene] :
       {std::pair{"the bump floor", 9}, {"the landscape", 12}, {"the 3D scene", 13}, {"the glass band", 16}}) {
    const double inside = SceneStart(scene) + 0.8;
    cases.push_back({std::string("inside ") + name, {"--start", text(inside)}, firstAtTime(inside)});
  }
  // Exactly at the end of the floor's last frame: the band's first is the first written.
  const size_t bandStart = firstUnder(BoundOfScene(10));
  ASSERT_LT(bandStart, whole.frames.size());
  ASSERT_EQ(Number(whole.frames[bandStart - 1], "bound"), BoundOfScene(9));
  cases.push_back(
      {"at a scene change", {"--start", text(Number(whole.frames[bandStart - 1], "time") + 1e-9)}, bandStart});
  cases.push_back({"the landscape as a scene", {"--scene", "12"}, firstUnder(BoundOfScene(12))});

  for (const StartCase& c : cases) {
    ASSERT_LT(c.first, whole.frames.size()) << c.name;
    const Recording part = Record(data, with(c.options));
    ASSERT_FALSE(part.frames.empty()) << c.name << ": " << part.errors;
    EXPECT_EQ(Number(part.frames.front(), "frame"), static_cast<double>(c.first)) << c.name;
    ExpectPartOfWholeRun(whole, part, c.name);
  }
}

TEST(ShowRecordStartTest, SecondsCountFromTheStartOfTheSceneAskedFor) {
  const fs::path data = DataFolder(AudibleSong(ShortShowCues()));
  const Recording whole = Record(data, {"--fps", "35", "--no-images", "--esc-at", "20"}, 0, "whole");
  const Recording part = Record(data, {"--fps", "35", "--no-images", "--scene", "13", "--seconds", "1"});
  ASSERT_EQ(whole.status, 0) << whole.errors;
  ASSERT_EQ(part.status, 0) << part.errors;
  ASSERT_GE(part.frames.size(), 2u);
  const auto first = static_cast<size_t>(Number(part.frames.front(), "frame"));
  ASSERT_GT(first, 0u);
  EXPECT_EQ(Number(whole.frames[first], "bound"), BoundOfScene(13));
  EXPECT_EQ(Number(whole.frames[first], "scene"), 13);
  EXPECT_EQ(Number(whole.frames[first - 1], "bound"), BoundOfScene(12));
  // Esc one second after the scene began (the end of the frame before its
  // first) ends the show in the frame that covers that moment.
  const double startedAt = Number(whole.frames[first - 1], "time");
  const double last = Number(part.frames.back(), "time");
  EXPECT_GE(last, startedAt + 1.0);
  EXPECT_LT(last, startedAt + 1.0 + 1.0 / 35 + 1e-9);
  EXPECT_GT(Number(part.frames.back(), "sceneIndex"), 1000) << "not ended by Esc";
}

}  // namespace start
