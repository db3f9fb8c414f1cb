// The real-time show as a program: in a window on an X server of the test's
// own, and without any display.
#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "apps/child_process.h"
#include "apps/x_display.h"
#include "host/picture_geometry.h"
#include "host/realtime_host.h"
#include "image/png_reader.h"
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
      const bool inPicture = x >= rect.x && x < rect.x + rect.width && y >= rect.y &&
                             y < rect.y + rect.height;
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

bool ShowsPicture(const PictureCheck& check) {
  return check.barsBlack && check.colours > 16 && check.litShare > 0.5;
}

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

  // `config`: the text of vgashow/show.conf; nullptr for none.
  void StartShow(const std::vector<std::string>& options = {}, const char* config = nullptr) {
    fixture::WriteShowData(folder_, fixture::DefaultBlocks(), fixture::VisibleModule());
    if (config != nullptr) {
      fs::create_directories(scratch_ / "vgashow");
      std::ofstream(scratch_ / "vgashow" / "show.conf") << config;
    }
    test_process::Launch launch;
    launch.arguments = {test_process::BuiltProgram("show").string()};
    launch.arguments.insert(launch.arguments.end(), options.begin(), options.end());
    launch.folder = folder_;
    launch.setEnvironment = {{"DISPLAY", server_.Display()},
                             {"SDL_AUDIODRIVER", "dummy"},
                             {"XDG_CONFIG_HOME", scratch_.string()},
                             {"XDG_PICTURES_DIR", (scratch_ / "pictures").string()}};
    // Under the sanitizers: the X, GL and D-Bus libraries behind SDL keep
    // allocations past exit (some in modules already unloaded, which no
    // suppression can name), so this run checks memory errors but not leaks.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    launch.setEnvironment["ASAN_OPTIONS"] =
        std::string(sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0";
    launch.unsetEnvironment = {"SDL_VIDEODRIVER", "SHOW_SCALING", "SHOW_PACE", "WAYLAND_DISPLAY"};
    launch.outputFile = scratch_ / "show-output.txt";
    launch.errorFile = scratch_ / "show-errors.txt";
    ASSERT_TRUE(show_.Start(launch));
  }

  std::string Errors() const { return test_process::ReadText(scratch_ / "show-errors.txt"); }
  std::string Output() const { return test_process::ReadText(scratch_ / "show-output.txt"); }
  test_x::WindowGeometry Window() { return test_x::FindShowWindow(server_.Display(), scratch_); }
  test_x::Screen Screen() { return test_x::CaptureScreen(server_.Display(), scratch_); }
  void Tool(std::vector<std::string> arguments) {
    test_x::RunTool(server_.Display(), std::move(arguments), scratch_);
  }

  fs::path folder_;
  fs::path scratch_;
  test_x::XvfbServer server_;
  test_process::ChildProcess show_;
};

TEST_F(ShowWindowTest, ShowsTheSceneAtFourByThreeTakesScreenshotsAndEndsOnEsc) {
  StartShow();
  test_x::WindowGeometry window;
  ASSERT_TRUE(PollWhileRunning(show_, [&] { return !(window = Window()).id.empty(); }))
      << "no window: " << Errors();
  // The default size: the largest 4:3 in 80% of the 1280x1024 screen.
  EXPECT_EQ(window.width, 1024);
  EXPECT_EQ(window.height, 768);

  PictureCheck check;
  ASSERT_TRUE(PollWhileRunning(show_, [&] { return ShowsPicture(check = CheckWindow(Screen(), window)); }))
      << "colours " << check.colours << ", lit " << check.litShare << ", bars black "
      << check.barsBlack << ": " << Errors();

  // A wide window: the picture stays 4:3 between black bars.
  Tool({"xdotool", "windowsize", window.id, "1200", "600"});
  ASSERT_TRUE(PollWhileRunning(show_, [&] {
    window = Window();
    return window.width == 1200 && window.height == 600 &&
           ShowsPicture(check = CheckWindow(Screen(), window));
  })) << "colours " << check.colours << ", lit " << check.litShare << ", bars black "
      << check.barsBlack;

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
  EXPECT_EQ(Output(), "show: screenshot " + (shots / "screenshot-0001.png").string() +
                          " and screenshot-0001-4x3.png\n");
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
  ASSERT_TRUE(PollWhileRunning(show_, [&] { return !(window = Window()).id.empty(); }))
      << "no window: " << Errors();
  PictureCheck check;
  ASSERT_TRUE(PollWhileRunning(show_, [&] { return ShowsPicture(check = CheckWindow(Screen(), window)); }))
      << Errors();
  const test_x::WindowGeometry windowed = window;

  struct Step {
    const char* name;
    test_x::WindowGeometry expected;  // id aside
  };
  const Step steps[] = {{"fullscreen", {"", 0, 0, 1280, 1024}}, {"windowed again", windowed}};
  for (const Step& step : steps) {
    Tool({"xdotool", "windowfocus", "--sync", window.id});
    Tool({"xdotool", "key", "F11"});
    EXPECT_TRUE(PollWhileRunning(show_, [&] {
      window = Window();
      return window.x == step.expected.x && window.y == step.expected.y && window.width == step.expected.width &&
             window.height == step.expected.height && ShowsPicture(check = CheckWindow(Screen(), window));
    })) << step.name << ": " << window.width << "x" << window.height << " at " << window.x << "," << window.y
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
    ASSERT_TRUE(PollWhileRunning(show_, [&] { return !(window = Window()).id.empty(); }))
        << "no window: " << Errors();
    EXPECT_EQ(window.width, c.width) << c.config;
    EXPECT_EQ(window.height, c.height) << c.config;
    Tool({"xdotool", "windowfocus", "--sync", window.id});
    Tool({"xdotool", "key", "Escape"});
    EXPECT_EQ(show_.Wait(), 0) << Errors();
    EXPECT_EQ(Errors(), "");
  }
}

TEST(ShowWithoutDisplayTest, SaysSoInOneLineAndExitsBeforeTheShowStarts) {
  const fs::path folder = fixture::MakeRunFolder("run");
  test_process::Launch launch;
  launch.arguments = {test_process::BuiltProgram("show").string()};
  launch.folder = folder;  // no data files: a show that started would say so
  launch.unsetEnvironment = {"DISPLAY", "SDL_VIDEODRIVER", "WAYLAND_DISPLAY"};
  launch.setEnvironment = {{"XDG_RUNTIME_DIR", folder.string()}, {"XDG_CONFIG_HOME", folder.string()}};
  launch.errorFile = folder / "stderr.txt";
  // A status of its own, which `make run` takes as the sign to make a video.
  EXPECT_EQ(test_process::RunToEnd(launch), host::NoDisplayStatus);
  const std::string errors = test_process::ReadText(launch.errorFile);
  EXPECT_EQ(errors.rfind("show: no display: ", 0), 0u) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_FALSE(fs::exists(folder / "vgashow" / "show.conf")) << "only a show that starts writes its file";
}

}  // namespace
