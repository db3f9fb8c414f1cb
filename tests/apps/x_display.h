// An X server of the test's own (Xvfb) and the X tools the window tests use:
// xdotool to find, resize and type into the show's window, ImageMagick's
// import to read the screen back as X shows it.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "apps/child_process.h"
#include "support/wait_until.h"

namespace test_x {

// The program's path on PATH; empty when it is not installed.
inline std::string FindProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::filesystem::path candidate = std::filesystem::path(dir) / name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

// Xvfb chooses a free display number itself (-displayfd) and writes it to
// a pipe once it accepts connections, so parallel tests never collide.
class XvfbServer {
 public:
  bool Start(const std::filesystem::path& logFile) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    test_process::Launch launch;
    launch.arguments = {FindProgram("Xvfb"), "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
                        "-nolisten",         "tcp"};
    launch.errorFile = logFile;
    launch.keepOpenFd = fds[1];
    const bool started = server_.Start(launch);
    close(fds[1]);
    // Ends with the number's newline, or at end of file if Xvfb gave up.
    std::string line;
    if (started) line = test_wait::ReadUntil(fds[0], [](const std::string& text) { return text.ends_with('\n'); });
    close(fds[0]);
    if (!line.ends_with('\n') || line.size() < 2) return false;
    display_ = ":" + line.substr(0, line.size() - 1);
    return true;
  }
  void Stop() { server_.Kill(); }
  ~XvfbServer() { Stop(); }
  const std::string& Display() const { return display_; }

 private:
  test_process::ChildProcess server_;
  std::string display_;
};

// Runs an X tool on `display` to its end; its standard output.
inline std::string RunTool(const std::string& display, std::vector<std::string> arguments,
                           const std::filesystem::path& scratch) {
  arguments[0] = FindProgram(arguments[0].c_str());
  test_process::Launch launch;
  launch.arguments = arguments;
  launch.setEnvironment = {{"DISPLAY", display}};
  launch.outputFile = scratch / "tool-output.txt";
  launch.errorFile = scratch / "tool-errors.txt";
  test_process::RunToEnd(launch);
  return test_process::ReadText(launch.outputFile);
}

struct Screen {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t At(int x, int y) const {
    const uint8_t* p = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
    return (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
  }
};

// The whole screen as X shows it, read back as a binary PPM.
inline Screen CaptureScreen(const std::string& display, const std::filesystem::path& scratch) {
  const std::filesystem::path file = scratch / "screen.ppm";
  RunTool(display, {"import", "-window", "root", "-depth", "8", "ppm:" + file.string()}, scratch);
  Screen screen;
  std::ifstream in(file, std::ios::binary);
  std::string magic;
  int maxValue = 0;
  in >> magic >> screen.width >> screen.height >> maxValue;
  in.get();
  if (magic != "P6" || maxValue != 255 || screen.width <= 0 || screen.height <= 0) return {};
  screen.rgb.resize(static_cast<size_t>(screen.width) * screen.height * 3);
  in.read(reinterpret_cast<char*>(screen.rgb.data()), static_cast<std::streamsize>(screen.rgb.size()));
  if (!in) return {};
  return screen;
}

struct WindowGeometry {
  std::string id;
  int x = 0, y = 0, width = 0, height = 0;
};

// The show's window by its title, with its place on the screen; an empty id
// while there is none.
inline WindowGeometry FindShowWindow(const std::string& display, const std::filesystem::path& scratch) {
  WindowGeometry window;
  std::stringstream ids(RunTool(display, {"xdotool", "search", "--name", "^Tideglass"}, scratch));
  ids >> window.id;
  if (window.id.empty()) return window;
  std::stringstream shell(RunTool(display, {"xdotool", "getwindowgeometry", "--shell", window.id}, scratch));
  for (std::string line; std::getline(shell, line);) {
    const size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string key = line.substr(0, equals);
    const int value = std::atoi(line.c_str() + equals + 1);
    if (key == "X") window.x = value;
    if (key == "Y") window.y = value;
    if (key == "WIDTH") window.width = value;
    if (key == "HEIGHT") window.height = value;
  }
  return window;
}

}  // namespace test_x
