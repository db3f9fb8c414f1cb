// The real-time show as a program: in a window on an X server of the test's
// own, and without any display.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "apps/child_process.h"
#include "apps/flat_json.h"
#include "apps/x_display.h"
#include "host/picture/picture_geometry.h"
#include "host/wav_reader.h"
#include "host/window/realtime_host.h"
#include "host/window/window_log.h"
#include "image/png_reader.h"
#include "show/scene_status.h"
#include "show/sync_commands.h"
#include "support/show_fixture.h"
#include "support/wait_until.h"

namespace {

namespace fs = std::filesystem;

// Polls `done` while the show runs; false when the show ended first or
// test_wait::Patience passed (the show needs well under a second).
bool PollWhileRunning(test_process::ChildProcess& show, const std::function<bool()>& done) {
  bool held = false;
  test_wait::WaitUntil([&] { return (held = done()) || !show.Running(); }, std::chrono::milliseconds(100));
  return held;
}

struct PictureCheck {
  bool barsBlack = true;
  int colours = 0;
  double litShare = 0.0;  // share of the picture that is not black
};

// Looks at the window's part of the screen: the 4:3 picture where the host
// puts it, and the bars around it.
PictureCheck CheckWindow(const test_x::Screen& screen, const test_x::WindowGeometry& window) {
  const host::PictureRect rect = host::FitFourByThree(window.width, window.height);
  PictureCheck check;
  std::set<uint32_t> colours;
  int64_t lit = 0, inside = 0;
  for (int y = 0; y < window.height; y += 2) {
    for (int x = 0; x < window.width; x += 2) {
      const int sx = window.x + x, sy = window.y + y;
      if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) continue;
      const uint32_t colour = screen.At(sx, sy);
      const bool inPicture = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
      if (!inPicture) {
        check.barsBlack = check.barsBlack && colour == 0;
        continue;
      }
      colours.insert(colour);
      ++inside;
      if (colour != 0) ++lit;
    }
  }
  check.colours = static_cast<int>(colours.size());
  check.litShare = inside > 0 ? static_cast<double>(lit) / static_cast<double>(inside) : 0.0;
  return check;
}

bool ShowsPicture(const PictureCheck& check) { return check.barsBlack && check.colours > 16 && check.litShare > 0.5; }

class ShowWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (test_x::FindProgram(tool).empty()) {
        GTEST_SKIP() << tool << " is not installed (scripts/packages.txt lists it)";
      }
    }
    folder_ = fixture::MakeRunFolder("run");
    scratch_ = fixture::MakeRunFolder("scratch");
    ASSERT_TRUE(server_.Start(scratch_ / "xvfb.log"))
        << "Xvfb did not start: " << test_process::ReadText(scratch_ / "xvfb.log");
  }
  void TearDown() override {
    show_.Kill();
    server_.Stop();
  }

  // The show on `song` with `options`; `config`: the text of
  // tideglass/show.conf, nullptr for none; `audio` is SDL's audio driver, and
  // with "disk" the sound it plays goes to scratch_/sound.raw.
  void StartShow(const std::vector<std::string>& options = {}, const char* config = nullptr,
                 const content::XmModule& song = fixture::VisibleModule(), const std::string& audio = "dummy") {
    fixture::WriteShowData(folder_, fixture::DefaultBlocks(), song);
    if (config != nullptr) {
      fs::create_directories(scratch_ / "tideglass");
      std::ofstream(scratch_ / "tideglass" / "show.conf") << config;
    }
    test_process::Launch launch;
    launch.arguments = {test_process::BuiltProgram("show").string()};
    launch.arguments.insert(launch.arguments.end(), options.begin(), options.end());
    launch.folder = folder_;
    launch.setEnvironment = {{"DISPLAY", server_.Display()},
                             {"SDL_AUDIODRIVER", audio},
                             {"SDL_DISKAUDIOFILE", (scratch_ / "sound.raw").string()},
                             {"XDG_CONFIG_HOME", scratch_.string()},
                             {"XDG_PICTURES_DIR", (scratch_ / "pictures").string()}};
    // Under the sanitizers: the X, GL and D-Bus libraries behind SDL keep
    // allocations past exit (some in modules already unloaded, which no
    // suppression can name), so this run checks memory errors but not leaks.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    launch.setEnvironment["ASAN_OPTIONS"] = std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0";
    launch.unsetEnvironment = {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
    launch.outputFile = scratch_ / "show-output.txt";
    launch.errorFile = scratch_ / "show-errors.txt";
    ASSERT_TRUE(show_.Start(launch));
  }

  std::string Errors() const { return test_process::ReadText(scratch_ / "show-errors.txt"); }
  std::string Output() const { return test_process::ReadText(scratch_ / "show-output.txt"); }
  test_x::WindowGeometry Window() { return test_x::FindShowWindow(server_.Display(), scratch_); }
  test_x::Screen Screen() { return test_x::CaptureScreen(server_.Display(), scratch_); }
  void Tool(std::vector<std::string> arguments) { test_x::RunTool(server_.Display(), std::move(arguments), scratch_); }

  fs::path folder_;
  fs::path scratch_;
  test_x::XvfbServer server_;
  test_process::ChildProcess show_;
};

// README's promise: the window shows a new moment's first frame within this
// (a start's from its arrival, by the wall clock).
constexpr double PromisedLatency = 0.3;

TEST_F(ShowWindowTest, ShowsTheSceneAtFourByThreeTakesScreenshotsAndEndsOnEsc) {
  StartShow();
  test_x::WindowGeometry window;
  ASSERT_TRUE(PollWhileRunning(show_, [&] { return !(window = Window()).id.empty(); })) << "no window: " << Errors();
  // The default size: the largest 4:3 in 80% of the 1280x1024 screen.
  EXPECT_EQ(window.width, 1024);
  EXPECT_EQ(window.height, 768);

  PictureCheck check;
  ASSERT_TRUE(PollWhileRunning(show_, [&] { return ShowsPicture(check = CheckWindow(Screen(), window)); }))
      << "colours " << check.colours << ", lit " << check.litShare << ", bars black " << check.barsBlack << ": "
      << Errors();

  // A wide window: the picture stays 4:3 between black bars.
  Tool({"xdotool", "windowsize", window.id, "1200", "600"});
  ASSERT_TRUE(PollWhileRunning(show_,
                               [&] {
                                 window = Window();
                                 return window.width == 1200 && window.height == 600 &&
                                        ShowsPicture(check = CheckWindow(Screen(), window));
                               }))
      << "colours " << check.colours << ", lit " << check.litShare << ", bars black " << check.barsBlack;

  // F12: the native picture and the 4:3 one, in a folder the show makes in
  // the user's pictures, and a line that says where.
  Tool({"xdotool", "mousemove", std::to_string(window.x + 600), std::to_string(window.y + 300)});
  Tool({"xdotool", "windowfocus", "--sync", window.id});
  Tool({"xdotool", "key", "F12"});
  const fs::path shots = scratch_ / "pictures" / "tideglass";
  test_png::DecodedPng native, upscaled;
  ASSERT_TRUE(PollWhileRunning(show_, [&] {
    native = test_png::ReadPng((shots / "screenshot-0001.png").string());
    upscaled = test_png::ReadPng((shots / "screenshot-0001-4x3.png").string());
    return native.width > 0 && upscaled.width > 0;
  })) << Errors();
  EXPECT_EQ(Output(),
            "show: screenshot " + (shots / "screenshot-0001.png").string() + " and screenshot-0001-4x3.png\n");
  EXPECT_FALSE(fs::exists(folder_ / "screenshot-0001.png"));
  EXPECT_EQ(native.width, 320);
  EXPECT_EQ(native.height, 200);
  EXPECT_EQ(native.colourType, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(upscaled.width, 1600);
  EXPECT_EQ(upscaled.height, 1200);

  Tool({"xdotool", "key", "Escape"});
  const pid_t group = show_.Pid();
  EXPECT_EQ(show_.Wait(), 0) << Errors();
  // Nothing of the show's process group is left.
  EXPECT_EQ(kill(-group, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

// The test's X server runs no window manager: the window goes fullscreen by
// itself, and the picture fits the size it really has, both ways.
TEST_F(ShowWindowTest, F11TogglesFullscreenWithoutAWindowManager) {
  StartShow();
  test_x::WindowGeometry window;
  ASSERT_TRUE(PollWhileRunning(show_, [&] { return !(window = Window()).id.empty(); })) << "no window: " << Errors();
  PictureCheck check;
  ASSERT_TRUE(PollWhileRunning(show_, [&] { return ShowsPicture(check = CheckWindow(Screen(), window)); })) << Errors();
  const test_x::WindowGeometry windowed = window;

  struct Step {
    const char* name;
    test_x::WindowGeometry expected;  // id aside
  };
  const Step steps[] = {{"fullscreen", {"", 0, 0, 1280, 1024}}, {"windowed again", windowed}};
  for (const Step& step : steps) {
    Tool({"xdotool", "windowfocus", "--sync", window.id});
    Tool({"xdotool", "key", "F11"});
    EXPECT_TRUE(PollWhileRunning(show_,
                                 [&] {
                                   window = Window();
                                   return window.x == step.expected.x && window.y == step.expected.y &&
                                          window.width == step.expected.width &&
                                          window.height == step.expected.height &&
                                          ShowsPicture(check = CheckWindow(Screen(), window));
                                 }))
        << step.name << ": " << window.width << "x" << window.height << " at " << window.x << "," << window.y
        << ", colours " << check.colours << ", lit " << check.litShare << ", bars black " << check.barsBlack;
  }
  Tool({"xdotool", "key", "Escape"});
  EXPECT_EQ(show_.Wait(), 0) << Errors();
}

// The window's first size: from the configuration file, and from the
// command line over it.
TEST_F(ShowWindowTest, TheCommandLineWinsOverTheConfigurationFile) {
  struct Case {
    std::vector<std::string> options;
    const char* config;
    int width, height;
  };
  const Case cases[] = {
      {{}, "window = 800x600\n", 800, 600},
      {{"--window", "640x480"}, "window = 800x600\n", 640, 480},
  };
  for (const Case& c : cases) {
    StartShow(c.options, c.config);
    test_x::WindowGeometry window;
    ASSERT_TRUE(PollWhileRunning(show_, [&] { return !(window = Window()).id.empty(); })) << "no window: " << Errors();
    EXPECT_EQ(window.width, c.width) << c.config;
    EXPECT_EQ(window.height, c.height) << c.config;
    Tool({"xdotool", "windowfocus", "--sync", window.id});
    Tool({"xdotool", "key", "Escape"});
    EXPECT_EQ(show_.Wait(), 0) << Errors();
    EXPECT_EQ(Errors(), "");
  }
}

// A short show whose sound tells where in the song it is: the palette shown
// from row 0, one scene command every 12 rows (1.44 s at 0.12 s a row), and
// on the first channel a square wave that rises a semitone on every row,
// more quietly at each new round, so that no stretch of it repeats.
constexpr int RowsPerScene = 12;
constexpr double SecondsPerRow = 0.12;
constexpr int SoundRate = 44100;  // the setup screen's default, which a show without a terminal keeps

content::XmModule SeekSong() {
  std::vector<fixture::SyncRow> cues = {{0, SetFade, 32}};
  for (int n = 1; n <= SceneCount; ++n) cues.push_back({RowsPerScene * n, NextScene, 0});
  content::XmModule module = fixture::SyncModule(6, cues);
  fixture::UseSquareWave(module, 60);
  for (int row = 0; row < RowsPerScene * (SceneCount + 1); ++row) {
    content::XmCell& note = module.patterns[0].At(row, 0, module.channels);
    constexpr int Notes = 96;
    note.note = static_cast<uint8_t>(1 + row % Notes);
    note.volume = static_cast<uint8_t>(0x10 + 64 - 20 * (row / Notes));  // set volume
    note.instrument = 1;
  }
  return module;
}

// When scene n begins to be heard: at its scene command.
double SceneStart(int scene) { return (scene - 1) * RowsPerScene * SecondsPerRow; }

// The lines of a --frame-log file: frames (with "run") and keys (with "key").
std::vector<test_json::FlatObject> LogLines(const fs::path& log) {
  std::vector<test_json::FlatObject> lines;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (auto object = test_json::ParseFlatObject(line)) lines.push_back(*object);
  }
  return lines;
}

double NumberOf(const test_json::FlatObject& line, const char* key) {
  const test_json::Value* value = test_json::Find(line, key);
  return value != nullptr && value->kind == test_json::Value::Number ? value->number : NAN;
}

std::string TextOf(const test_json::FlatObject& line, const char* key) {
  const test_json::Value* value = test_json::Find(line, key);
  return value != nullptr && value->kind == test_json::Value::String ? value->text : "";
}

bool IsFrame(const test_json::FlatObject& line) { return test_json::Find(line, "run") != nullptr; }

// The frames of the log after the key line `key` (the first such key when
// `nth` is 0, the second when 1 ...), and the last frame before it.
struct AroundKey {
  bool keySeen = false;
  std::optional<test_json::FlatObject> before;
  std::vector<test_json::FlatObject> after;
};

AroundKey FramesAround(const std::vector<test_json::FlatObject>& lines, const std::string& key, int nth = 0) {
  AroundKey around;
  int seen = 0;
  for (const test_json::FlatObject& line : lines) {
    if (!around.keySeen && TextOf(line, "key") == key && seen++ == nth) {
      around.keySeen = true;
      continue;
    }
    if (!IsFrame(line)) continue;
    if (around.keySeen) {
      around.after.push_back(line);
    } else {
      around.before = line;
    }
  }
  return around;
}

// The same show recorded offline at 70 frames a second (every picture,
// the sound at the window's rate), up to `seconds`.
fs::path RecordOffline(const fs::path& data, const fs::path& output, double seconds) {
  test_process::Launch launch;
  launch.arguments = {test_process::BuiltProgram("show-record").string(),
                      "--data",
                      data.string(),
                      "--esc-at",
                      std::to_string(seconds),
                      "--rate",
                      std::to_string(SoundRate),
                      output.string()};
  launch.errorFile = output.string() + "-errors.txt";
  EXPECT_EQ(test_process::RunToEnd(launch), 0) << test_process::ReadText(launch.errorFile);
  return output;
}

std::vector<int16_t> RawSound(const fs::path& file) {
  const std::string bytes = test_process::ReadText(file);
  std::vector<int16_t> samples(bytes.size() / 2);
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  return samples;
}

// One tick of the music's player at the fixture's tempo: the sound picks up
// at the tick of the arrival.
constexpr double PlayerTickSeconds = 1.0 / 50.0;

// Seconds as the logs write them, to the microsecond.
int64_t Microseconds(double seconds) { return std::llround(seconds * 1e6); }

TEST_F(ShowWindowTest, StartsAtTheSceneAskedForWithItsPictureAndItsSound) {
  const int scene = 11;  // a still picture: each of its frames is the same
  const fs::path log = scratch_ / "frames.jsonl";
  StartShow({"--scene", std::to_string(scene), "--frame-log", log.string()}, nullptr, SeekSong(), "disk");
  // A second of frames and of sound.
  std::vector<int16_t> sound;
  ASSERT_TRUE(PollWhileRunning(show_, [&] {
    sound = RawSound(scratch_ / "sound.raw");
    const auto heard = std::find_if(sound.begin(), sound.end(), [](int16_t v) { return v != 0; });
    return sound.end() - heard > SoundRate;
  })) << Errors();
  Tool({"xdotool", "key", "--window", Window().id, "Escape"});
  EXPECT_EQ(show_.Wait(), 0) << Errors();

  // Where the whole run, in the show's own virtual time, begins the scene.
  const fs::path offline = RecordOffline(folder_, scratch_ / "offline", SceneStart(scene + 2));
  const std::vector<test_json::FlatObject> recorded = LogLines(offline / "frames.jsonl");
  const auto begins = std::find_if(recorded.begin(), recorded.end(), [&](const test_json::FlatObject& frame) {
    return NumberOf(frame, "bound") == BoundOfScene(scene);
  });
  ASSERT_NE(begins, recorded.end());

  // Nothing is shown before the start arrives, and it arrives exactly there.
  const std::vector<test_json::FlatObject> lines = LogLines(log);
  ASSERT_FALSE(lines.empty());
  const test_json::FlatObject& arrival = lines.front();
  ASSERT_NE(test_json::Find(arrival, "arrived"), nullptr) << "a line before the arrival";
  const double arrived = NumberOf(arrival, "arrived");
  EXPECT_EQ(Microseconds(arrived), Microseconds(NumberOf(*begins, "time")));
  // The first frame shown is the scene's own picture, within the promised
  // latency of the arrival.
  const auto first = std::find_if(lines.begin(), lines.end(), IsFrame);
  ASSERT_NE(first, lines.end());
  EXPECT_EQ(NumberOf(*first, "bound"), BoundOfScene(scene));
  EXPECT_EQ(NumberOf(*first, "scene"), scene);
  EXPECT_LE(NumberOf(*first, "wall") - NumberOf(arrival, "wall"), PromisedLatency);
  const std::string picture = TextOf(*begins, "image");
  const test_png::DecodedPng png = test_png::ReadPng((offline / picture).string());
  ASSERT_GT(png.width, 0) << picture;
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(host::PictureHash(png.rows.data(), png.rows.size())));
  EXPECT_EQ(TextOf(*first, "picture"), hash);

  // The sound goes on from there: past its first tick, a stretch of it is
  // the whole run's sound at that moment, sample for sample.
  const test_wav::ParsedWav whole = test_wav::ParseWav((offline / "audio.wav").string());
  ASSERT_TRUE(whole.valid);
  const auto heard = std::find_if(sound.begin(), sound.end(), [](int16_t v) { return v != 0; });
  const auto skip = SoundRate / 20;
  const std::vector<int16_t> stretch(heard + skip, heard + skip + SoundRate / 4);
  const auto found = std::search(whole.samples.begin(), whole.samples.end(), stretch.begin(), stretch.end());
  ASSERT_NE(found, whole.samples.end()) << "the sound after the seek is not the song's";
  const double foundAt = static_cast<double>(found - whole.samples.begin()) / SoundRate;
  EXPECT_NEAR(foundAt, arrived + static_cast<double>(skip) / SoundRate, PlayerTickSeconds);
  EXPECT_EQ(std::search(found + 1, whole.samples.end(), stretch.begin(), stretch.end()), whole.samples.end())
      << "the stretch is heard twice in the song";
}

TEST_F(ShowWindowTest, RightSpaceAndHomeSeekPauseAndStartOver) {
  const fs::path log = scratch_ / "frames.jsonl";
  StartShow({"--start", "2", "--frame-log", log.string()}, nullptr, SeekSong());
  test_x::WindowGeometry window;
  ASSERT_TRUE(PollWhileRunning(show_, [&] { return !(window = Window()).id.empty(); })) << Errors();
  Tool({"xdotool", "windowfocus", "--sync", window.id});
  const auto waitForFramesAfter = [&](const std::string& key, int nth) {
    AroundKey around;
    EXPECT_TRUE(PollWhileRunning(show_,
                                 [&] {
                                   around = FramesAround(LogLines(log), key, nth);
                                   return around.after.size() >= 3;
                                 }))
        << key << ": " << Errors();
    return around;
  };

  // Right: 10 s on, in the same run.
  Tool({"xdotool", "key", "Right"});
  AroundKey right = waitForFramesAfter("Right", 0);
  ASSERT_TRUE(right.before.has_value() && !right.after.empty());
  const double jump = NumberOf(right.after.front(), "time") - NumberOf(*right.before, "time");
  EXPECT_GE(jump, 10.0);
  EXPECT_LT(jump, 10.5);
  EXPECT_EQ(NumberOf(right.after.front(), "run"), NumberOf(*right.before, "run"));

  // Space: nothing is presented, and the title says so; Space again goes
  // on where it stopped.
  Tool({"xdotool", "key", "space"});
  ASSERT_TRUE(PollWhileRunning(show_, [&] { return FramesAround(LogLines(log), "Space", 0).keySeen; }));
  std::string title;
  EXPECT_TRUE(PollWhileRunning(show_, [&] {
    title = test_x::RunTool(server_.Display(), {"xdotool", "getwindowname", window.id}, scratch_);
    return title.find("paused") != std::string::npos;
  })) << title;
  const size_t framesWhenPaused = FramesAround(LogLines(log), "Space", 0).after.size();
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  EXPECT_EQ(FramesAround(LogLines(log), "Space", 0).after.size(), framesWhenPaused);
  Tool({"xdotool", "key", "space"});
  const AroundKey resumed = waitForFramesAfter("Space", 1);
  ASSERT_TRUE(resumed.before.has_value() && !resumed.after.empty());
  // The pause held the show's time: well under the 0.6 s it lasted passed
  // between the last frame before it and the first after, however loaded
  // the machine.
  EXPECT_LT(NumberOf(resumed.after.front(), "time") - NumberOf(*resumed.before, "time"), PromisedLatency);
  EXPECT_EQ(test_x::RunTool(server_.Display(), {"xdotool", "getwindowname", window.id}, scratch_).find("paused"),
            std::string::npos);

  // Home: a new run from the very start.
  Tool({"xdotool", "key", "Home"});
  const AroundKey home = waitForFramesAfter("Home", 0);
  ASSERT_FALSE(home.after.empty());
  EXPECT_EQ(NumberOf(home.after.front(), "run"), NumberOf(*home.before, "run") + 1);
  EXPECT_LT(NumberOf(home.after.front(), "time"), PromisedLatency);
  EXPECT_EQ(NumberOf(home.after.front(), "bound"), BoundOfScene(1));

  Tool({"xdotool", "key", "Escape"});
  EXPECT_EQ(show_.Wait(), 0) << Errors();
}

// A song that holds the show in the still picture of scene 8: seven scene
// commands on its first rows, then the rest of one long pattern at 31 ticks
// a row (0.62 s).
content::XmModule StillPictureSong() {
  std::vector<fixture::SyncRow> cues = {{0, SetFade, 32}};
  for (int row = 1; row <= 7; ++row) cues.push_back({row, NextScene, 0});
  return fixture::SyncModule(31, cues);
}

std::string HashText(const std::vector<uint8_t>& indices) {
  char hash[17];
  std::snprintf(hash, sizeof hash, "%016llx",
                static_cast<unsigned long long>(host::PictureHash(indices.data(), indices.size())));
  return hash;
}

// The time and the scene show over the picture while paused, in its top
// left corner, and go some time after the show goes on; the picture the
// show drew, which the frame log hashes and screenshots hold, never has them.
TEST_F(ShowWindowTest, APauseShowsThePlaceOverThePictureButNotInTheShowsOwnPicture) {
  const fs::path log = scratch_ / "frames.jsonl";
  StartShow({"--scene", "8", "--frame-log", log.string()}, nullptr, StillPictureSong());
  test_x::WindowGeometry window;
  ASSERT_TRUE(PollWhileRunning(show_, [&] { return !(window = Window()).id.empty(); })) << Errors();
  ASSERT_TRUE(PollWhileRunning(show_, [&] { return ShowsPicture(CheckWindow(Screen(), window)); })) << Errors();
  const test_x::Screen plain = Screen();

  Tool({"xdotool", "windowfocus", "--sync", window.id});
  Tool({"xdotool", "key", "space"});
  test_x::Screen paused;
  ASSERT_TRUE(PollWhileRunning(show_, [&] { return (paused = Screen()).rgb != plain.rgb; })) << Errors();
  ASSERT_EQ(paused.width, plain.width);
  const host::PictureRect picture = host::FitFourByThree(window.width, window.height);
  int changed = 0;
  for (int y = 0; y < plain.height; ++y)
    for (int x = 0; x < plain.width; ++x) {
      if (paused.At(x, y) == plain.At(x, y)) continue;
      ++changed;
      const int px = x - window.x - picture.x, py = y - window.y - picture.y;
      ASSERT_TRUE(px >= 0 && px < picture.width / 2 && py >= 0 && py < picture.height / 2) << x << "," << y;
    }
  EXPECT_GT(changed, 1000);

  // A screenshot while paused holds the picture the log hashed before the pause.
  const AroundKey pause = FramesAround(LogLines(log), "Space", 0);
  ASSERT_TRUE(pause.before.has_value());
  EXPECT_EQ(NumberOf(*pause.before, "scene"), 8);
  const std::string shown = TextOf(*pause.before, "picture");
  Tool({"xdotool", "key", "F12"});
  test_png::DecodedPng shot;
  ASSERT_TRUE(PollWhileRunning(show_, [&] {
    shot = test_png::ReadPng((scratch_ / "pictures" / "tideglass" / "screenshot-0001.png").string());
    return shot.width > 0;
  })) << Errors();
  EXPECT_EQ(HashText(shot.rows), shown);

  // Going on: the place goes, and the frames shown with it and after it are
  // the picture as before.
  Tool({"xdotool", "key", "space"});
  EXPECT_TRUE(PollWhileRunning(show_, [&] { return Screen().rgb == plain.rgb; })) << Errors();
  const AroundKey resumed = FramesAround(LogLines(log), "Space", 1);
  ASSERT_FALSE(resumed.after.empty());
  for (const test_json::FlatObject& frame : resumed.after) EXPECT_EQ(TextOf(frame, "picture"), shown);

  Tool({"xdotool", "key", "Escape"});
  EXPECT_EQ(show_.Wait(), 0) << Errors();
}

TEST(ShowWithoutDisplayTest, SaysSoInOneLineAndExitsBeforeTheShowStarts) {
  const fs::path folder = fixture::MakeRunFolder("run");
  test_process::Launch launch;
  launch.arguments = {test_process::BuiltProgram("show").string()};
  // Only the display is missing; a show that started would write its show.conf.
  fixture::WriteShowData(folder, fixture::DefaultBlocks(), fixture::VisibleModule());
  launch.folder = folder;
  launch.unsetEnvironment = {"DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
  launch.setEnvironment = {{"XDG_RUNTIME_DIR", folder.string()}, {"XDG_CONFIG_HOME", folder.string()}};
  launch.errorFile = folder / "stderr.txt";
  // A status of its own, which `make run` takes as the sign to make a video.
  EXPECT_EQ(test_process::RunToEnd(launch), host::NoDisplayStatus);
  const std::string errors = test_process::ReadText(launch.errorFile);
  EXPECT_EQ(errors.rfind("show: no display: ", 0), 0u) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_FALSE(fs::exists(folder / "tideglass" / "show.conf")) << "only a show that starts writes its file";
}

}  // namespace
