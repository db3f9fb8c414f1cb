// The command line of the show in its window: the host's own options, taken
// out before the show sees the rest (its one argument "-vga" keeps its rule).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "host/picture/picture_geometry.h"
#include "host/picture/scaling.h"

namespace host {

struct ShowOptions {
  std::optional<double> start;  // begin at this time of the show, in seconds
  std::optional<int> scene;     // begin at the start of this scene (1 to SceneCount)
  Scaling scaling = Scaling::Sharp;
  // Pace presents to the display or not; unset: paced.
  std::optional<bool> pace;
  bool setupScreen = true;  // the kit's setup screen first; else the saved choice (or the defaults)
  bool fullscreen = false;
  std::optional<PictureSize> window;  // the window's first size
  std::string frameLog;               // where to log the presented frames and host keys; empty: nowhere
  bool listScenes = false;            // print the scene list instead of playing the show
  // What the show itself gets after the program name: every argument that is
  // not one of the host's options, in order.
  std::vector<std::string> showArguments;
  bool operator==(const ShowOptions&) const = default;
};

extern const char* const ShowUsage;

// The --help text: usage, options, the keys of the window, exit statuses.
std::string ShowHelp();

// Reads `arguments` (without the program name). On Error, `error` holds one
// line without the program name or newline: what is wrong, then the usage.
command_line::Outcome ParseShowOptions(const std::vector<std::string>& arguments, ShowOptions& options,
                                       std::string& error);

// Takes one option by name ("--scaling") and value into `options`, as the
// command line would; false with `error` set when either is not known or good.
bool ApplyShowOption(std::string_view name, std::string_view value, ShowOptions& options, std::string& error);

}  // namespace host
