/*
 * Reads the arguments from left to right into a RecordOptions that already holds the defaults.
 * Plain flags are matched by hand; options with a value are looked up in ValueOptions, whose apply
 * functions check the text and store it. Rules that span several options are checked after the
 * loop, so the order of the options does not matter to them. A repeated value option overwrites
 * the earlier value, and after an Error or Help some options may already have been changed.
 */
#include "host/record_options.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace host {

const char* const RecordUsage =
    "usage: show-record [--fps N] [--seconds S] [--esc-at S] [--vga] [--data DIR] [--every N] "
    "[--no-images] [--silent] [--rate HZ] [--max-frames N] [--video FILE.mp4|FILE.mkv [--size WxH] "
    "[--scaling sharp|nearest] [--lossless]] [DIR]";

namespace {

constexpr int MaxFramesPerSecond = 1000;
constexpr int MinMixingRate = 8000;
constexpr int MaxMixingRate = 192000;
// Far beyond any run of the show, and small enough that every virtual-time
// count stays exact.
constexpr double MaxSeconds = 1.0e6;
constexpr int VideoFramesPerSecond = 60;
constexpr int MinVideoSide = 16;
constexpr int MaxVideoSide = 8192;

// Accepts only text that is a number from end to end: "60" passes, while "60x", " 60", "+60" and
// "" fail. A number too large for int is an error from from_chars, not a wrapped value. `value` is
// left alone on failure.
bool ParseWhole(std::string_view text, int low, int high, int& value) {
  int parsed = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return false;
  if (parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

bool ParseSeconds(const std::string& text, std::optional<double>& value) {
  // strtod would read "" as 0 with `end` at the terminator, which the test below would accept.
  if (text.empty()) return false;
  char* end = nullptr;
  const double parsed = std::strtod(text.c_str(), &end);
  // strtod also reads "inf" and "nan"; a NaN is neither below 0 nor above the maximum, so the
  // range tests alone would let it through.
  if (*end != '\0' || !std::isfinite(parsed) || parsed < 0.0 || parsed > MaxSeconds) return false;
  value = parsed;
  return true;
}

// "WxH", both even (4:2:0 pictures have whole chroma pixels).
bool ParseVideoSize(std::string_view text, RecordOptions& options) {
  // Splits at the first x: "1920x1080" gives 1920 and 1080, and a second x stays in the height,
  // where ParseWhole rejects it.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  int width = 0, height = 0;
  if (!ParseWhole(text.substr(0, x), MinVideoSide, MaxVideoSide, width) ||
      !ParseWhole(text.substr(x + 1), MinVideoSide, MaxVideoSide, height) || width % 2 != 0 ||
      height % 2 != 0) {
    return false;
  }
  // Stored only once both sides have passed, so a bad height does not leave a new width behind.
  options.videoWidth = width;
  options.videoHeight = height;
  return true;
}

bool ParseScaling(std::string_view text, Scaling& scaling) {
  if (text == "sharp") {
    scaling = Scaling::Sharp;
  } else if (text == "nearest") {
    scaling = Scaling::Nearest;
  } else {
    return false;
  }
  return true;
}

// An option that takes a value, as "--name value" or "--name=value".
struct ValueOption {
  std::string_view name;
  // Completes the message "<name> needs ...". The limits are spelled out in this text, so it has
  // to change along with the constants.
  std::string_view expects;
  bool (*apply)(const std::string& value, RecordOptions& options);
};

const ValueOption ValueOptions[] = {
    {"--fps", "a whole number of frames per second from 1 to 1000",
     [](const std::string& v, RecordOptions& o) {
       return ParseWhole(v, 1, MaxFramesPerSecond, o.framesPerSecond);
     }},
    {"--seconds", "a number of seconds from 0 to 1000000",
     [](const std::string& v, RecordOptions& o) { return ParseSeconds(v, o.seconds); }},
    {"--esc-at", "a number of seconds from 0 to 1000000",
     [](const std::string& v, RecordOptions& o) { return ParseSeconds(v, o.escAt); }},
    {"--data", "a directory",
     [](const std::string& v, RecordOptions& o) {
       o.dataDir = v;
       return !v.empty();
     }},
    {"--every", "a whole number from 1 up",
     [](const std::string& v, RecordOptions& o) { return ParseWhole(v, 1, 1 << 30, o.every); }},
    {"--max-frames", "a whole number of frames from 1 up",
     [](const std::string& v, RecordOptions& o) { return ParseWhole(v, 1, INT32_MAX, o.maxFrames); }},
    {"--rate", "a mixing rate in Hz from 8000 to 192000",
     [](const std::string& v, RecordOptions& o) {
       return ParseWhole(v, MinMixingRate, MaxMixingRate, o.mixingRate);
     }},
    {"--video", "a file name ending in .mp4 or .mkv",
     [](const std::string& v, RecordOptions& o) {
       o.videoFile = v;
       // An empty name has to be refused here, because after parsing an empty videoFile means that
       // no video was asked for.
       return !v.empty();
     }},
    {"--size", "an even width and height from 16 to 8192, as WxH",
     [](const std::string& v, RecordOptions& o) { return ParseVideoSize(v, o); }},
    {"--scaling", "sharp or nearest",
     [](const std::string& v, RecordOptions& o) { return ParseScaling(v, o.scaling); }},
};

const ValueOption* FindValueOption(std::string_view name) {
  for (const ValueOption& option : ValueOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

ParseResult Fail(std::string& error, const std::string& problem) {
  error = problem + "; " + RecordUsage;
  return ParseResult::Error;
}

}  // namespace

ParseResult ParseRecordOptions(const std::vector<std::string>& arguments, RecordOptions& options,
                               std::string& error) {
  bool haveDir = false;
  bool haveFps = false;
  bool haveVideoOption = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Ends the parse at once: mistakes after --help go unreported, while one before it has already
    // returned an Error.
    if (argument == "--help" || argument == "-h") return ParseResult::Help;
    if (argument == "--vga") {
      options.vga = true;
      continue;
    }
    if (argument == "--silent") {
      options.silent = true;
      continue;
    }
    if (argument == "--no-images") {
      options.noImages = true;
      continue;
    }
    if (argument == "--lossless") {
      options.lossless = true;
      haveVideoOption = true;
      continue;
    }
    // A lone "-" is not an option and is taken as the output directory.
    if (argument.size() > 1 && argument[0] == '-') {
      // "--fps=30" gives the name "--fps" and the value "30". Without an equals sign, substr takes
      // the whole argument. Only the first one splits, so a value may contain more of them.
      const size_t equals = argument.find('=');
      const std::string name = argument.substr(0, equals);
      const ValueOption* option = FindValueOption(name);
      if (option == nullptr) return Fail(error, "unknown option \"" + argument + "\"");
      std::string value;
      if (equals != std::string::npos) {
        value = argument.substr(equals + 1);
      } else if (i + 1 < arguments.size()) {
        // Takes the next argument whatever it looks like, and the increment keeps the loop from
        // reading it again: "--data --vga" names a directory "--vga".
        value = arguments[++i];
      } else {
        return Fail(error, name + " needs " + std::string(option->expects));
      }
      if (!option->apply(value, options)) {
        return Fail(error,
                    name + " needs " + std::string(option->expects) + ", not \"" + value + "\"");
      }
      // Noted apart from the value, since an explicit "--fps 70" looks the same as the default of
      // 70.
      haveFps = haveFps || name == "--fps";
      haveVideoOption = haveVideoOption || name == "--size" || name == "--scaling";
      continue;
    }
    if (haveDir) return Fail(error, "more than one output directory (\"" + argument + "\")");
    options.outputDir = argument;
    haveDir = true;
  }
  const bool haveVideo = !options.videoFile.empty();
  if (!haveDir && !haveVideo) return Fail(error, "no output directory or video file given");
  // Tested after the loop so that --size may stand before --video.
  if (haveVideoOption && !haveVideo) {
    return Fail(error, "--size, --scaling and --lossless need --video FILE");
  }
  // "--video a.mp4" alone runs at 60 frames per second; with "--fps 70" it stays at 70.
  if (haveVideo && !haveFps) options.framesPerSecond = VideoFramesPerSecond;
  return ParseResult::Run;
}

}  // namespace host
