/*
 * Turns the arguments of show-record into a RecordOptions and builds the usage and help texts.
 * command_line::Parse works with the Options table, whose handlers store values in a Parsed;
 * ParseRecordOptions then makes the checks that involve more than one option. The Parsed begins as
 * a copy of the caller's options and is copied back only at the very end, so an error or a help
 * request leaves the caller's options as they were.
 */
#include "host/options/record_options.h"

#include <cstdint>

#include "host/video/video_format.h"
#include "show/scene_status.h"

namespace host {

// Written by hand, unlike the option list in RecordHelp, so a new option has to be added here as
// well as to the table. Fail puts this text at the end of its error line.
const char* const RecordUsage =
    "usage: show-record [--fps N] [--start TIME | --scene N] [--seconds S] [--esc-at S] [--vga] "
    "[--data DIR] [--every N] [--no-images] [--silent] [--rate HZ] [--max-frames N] "
    "[--video FILE.mp4|FILE.mkv "
    "[--size WxH] [--scaling sharp|nearest] [--quality best|share | --lossless]] [DIR]";

namespace {

using command_line::Outcome;

// The options and what the checks after the table need to know of them.
struct Parsed {
  RecordOptions options;
  // framesPerSecond alone cannot tell an explicit --fps 70 from the default of 70.
  bool haveFps = false;
  bool haveVideoOption = false;  // --size, --scaling, --quality or --lossless
  // Best is also the default, so the quality value does not show whether --quality was given.
  bool haveQuality = false;
};
using Option = command_line::Option<Parsed>;

constexpr int MaxFramesPerSecond = 1000;
constexpr int MinMixingRate = 8000;
constexpr int MaxMixingRate = 192000;
// Far beyond any run of the show, and small enough that every virtual-time
// count stays exact.
constexpr double MaxSeconds = 1.0e6;
constexpr int VideoFramesPerSecond = 60;
constexpr int MinVideoSide = 16;
constexpr int MaxVideoSide = 8192;

// A refused text leaves value as it was. A stored 0 still makes the optional non-empty, so
// --seconds 0 counts as given.
bool TakeSeconds(std::string_view text, std::optional<double>& value) {
  double seconds = 0.0;
  if (!command_line::ParseSeconds(text, MaxSeconds, seconds)) return false;
  value = seconds;
  return true;
}

// "WxH", both even (4:2:0 pictures have whole chroma pixels).
bool TakeVideoSize(std::string_view text, RecordOptions& options) {
  int width = 0, height = 0;
  // 1440x1080 passes, 1441x1080 is refused for its odd width and 8x8 for being under 16. Neither
  // side is stored unless both are good.
  if (!command_line::ParseSize(text, MinVideoSide, MaxVideoSide, width, height) || width % 2 != 0 || height % 2 != 0) {
    return false;
  }
  options.videoWidth = width;
  options.videoHeight = height;
  return true;
}

// An entry holds the option's name, the placeholder for its value (empty when it takes none), its
// help text, the wording of what it accepts, and a handler that returns false to refuse a value.
// The limits in the wording are typed out, so they have to be changed together with
// MaxFramesPerSecond, SceneCount and the other constants the handlers use.
const Option Options[] = {
    {"--fps", "N", "frames per second of virtual time (default 70; 60 with --video)",
     "a whole number of frames per second from 1 to 1000",
     [](std::string_view v, Parsed& p) {
       p.haveFps = true;
       return command_line::ParseWholeNumber(v, 1, MaxFramesPerSecond, p.options.framesPerSecond);
     }},
    {"--start", "TIME", "write from this moment on (seconds or m:ss)",
     "a time from 0 to 1000000 seconds, as seconds or m:ss",
     [](std::string_view v, Parsed& p) {
       // Goes through ParseTime rather than TakeSeconds because this option takes m:ss as well:
       // 1:30 is 90 seconds. The local is needed since start is an optional and the parser fills a
       // plain double.
       double start = 0.0;
       if (!command_line::ParseTime(v, MaxSeconds, start)) return false;
       p.options.start = start;
       return true;
     }},
    {"--scene", "N", "write from the start of scene N on (1 to 18)", "a scene number from 1 to 18",
     [](std::string_view v, Parsed& p) {
       int scene = 0;
       if (!command_line::ParseWholeNumber(v, 1, SceneCount, scene)) return false;
       p.options.scene = scene;
       return true;
     }},
    {"--seconds", "S", "press Esc S seconds after the start", "a number of seconds from 0 to 1000000",
     [](std::string_view v, Parsed& p) { return TakeSeconds(v, p.options.seconds); }},
    {"--esc-at", "S", "press Esc at S seconds of the show", "a number of seconds from 0 to 1000000",
     [](std::string_view v, Parsed& p) { return TakeSeconds(v, p.options.escAt); }},
    {"--vga", "", "the 360x360 picture instead of the 640x480 one (the show's -vga)", "no value",
     [](std::string_view, Parsed& p) {
       p.options.vga = true;
       return true;
     }},
    {"--data", "DIR", "where data.dt1 and data.dt2 are (default ., else the installed data)", "a directory",
     [](std::string_view v, Parsed& p) {
       p.options.dataDir = v;
       // An empty dataDir stands for "not given", so an empty name cannot be accepted as a folder.
       return !v.empty();
     }},
    {"--every", "N", "write the picture of every Nth frame only", "a whole number from 1 up",
     [](std::string_view v, Parsed& p) { return command_line::ParseWholeNumber(v, 1, 1 << 30, p.options.every); }},
    {"--no-images", "", "write no pictures, only frames.jsonl and audio.wav", "no value",
     [](std::string_view, Parsed& p) {
       p.options.noImages = true;
       return true;
     }},
    {"--silent", "", "the kit's silent device: audio.wav holds silence", "no value",
     [](std::string_view, Parsed& p) {
       p.options.silent = true;
       return true;
     }},
    {"--rate", "HZ", "mixing rate (default 44100)", "a mixing rate in Hz from 8000 to 192000",
     [](std::string_view v, Parsed& p) {
       return command_line::ParseWholeNumber(v, MinMixingRate, MaxMixingRate, p.options.mixingRate);
     }},
    {"--max-frames", "N", "stop after N frames, saying so (default 1000000)", "a whole number of frames from 1 up",
     [](std::string_view v, Parsed& p) {
       return command_line::ParseWholeNumber(v, 1, INT32_MAX, p.options.maxFrames);
     }},
    {"--video", "FILE", "the show as one video file (.mp4 or .mkv)", "a file name ending in .mp4 or .mkv",
     [](std::string_view v, Parsed& p) {
       p.options.videoFile = v;
       // ParseRecordOptions takes an empty videoFile to mean that no video is wanted, so an empty
       // name is refused here.
       return !v.empty();
     }},
    {"--size", "WxH", "the video's size (default 1440x1080)", "an even width and height from 16 to 8192, as WxH",
     [](std::string_view v, Parsed& p) {
       // Notes that a video-only option was given, which ParseRecordOptions refuses when there is
       // no --video.
       p.haveVideoOption = true;
       return TakeVideoSize(v, p.options);
     }},
    {"--scaling", "sharp|nearest", "how the video enlarges the picture (default sharp)", "sharp or nearest",
     [](std::string_view v, Parsed& p) {
       p.haveVideoOption = true;
       // Has to come first: the choice below would turn any word other than sharp into Nearest.
       if (v != "sharp" && v != "nearest") return false;
       p.options.scaling = v == "sharp" ? Scaling::Sharp : Scaling::Nearest;
       return true;
     }},
    {"--quality", "best|share", "best, or share: a file a quarter the size (default best)", "best or share",
     [](std::string_view v, Parsed& p) {
       p.haveVideoOption = p.haveQuality = true;
       if (v != "best" && v != "share") return false;
       p.options.quality = v == "best" ? VideoQuality::Best : VideoQuality::Share;
       return true;
     }},
    {"--lossless", "", "a lossless video", "no value",
     [](std::string_view, Parsed& p) {
       p.haveVideoOption = true;
       p.options.lossless = true;
       return true;
     }},
};

// problem may be error itself, as in the first call in ParseRecordOptions. The right-hand side is
// built in full before the assignment, so the text is not lost.
Outcome Fail(std::string& error, const std::string& problem) {
  error = problem + "; " + RecordUsage;
  return Outcome::Error;
}

}  // namespace

std::string RecordHelp() {
  return std::string(RecordUsage) +
         "\n\nRuns the show in virtual time and writes what a viewer would have seen and heard:\n"
         "into DIR frames.jsonl (one line per output frame), frame-NNNNNN.png pictures and\n"
         "audio.wav, and with --video one video file. With --start or --scene the show still\n"
         "runs from its start, writing nothing until then; the frames keep the numbers they\n"
         "have in a whole run.\n\noptions:\n" +
         command_line::OptionLines<Parsed>(Options) + command_line::CommonOptionLines() +
         "\nexit status: 0 done, 1 a data file or an output file failed, 2 a bad command line,\n"
         "130 stopped by Ctrl+C, 131 by Ctrl+\\, 143 by SIGTERM, 255 a fatal error of the\n"
         "sound kit\n";
}

Outcome ParseRecordOptions(const std::vector<std::string>& arguments, RecordOptions& options, std::string& error) {
  Parsed parsed{options};
  std::vector<std::string> words;
  const Outcome outcome = command_line::Parse<Parsed>({Options, "-"}, arguments, parsed, words, error);
  if (outcome == Outcome::Error) return Fail(error, error);
  // A help request leaves here, before the checks below could complain about a missing output
  // directory.
  if (outcome != Outcome::Run) return outcome;
  RecordOptions& result = parsed.options;
  // Tests whether the options were given, not their values: --start 0 --scene 1 is refused too.
  if (result.start && result.scene) return Fail(error, "--start and --scene both given");
  if (words.size() > 1) return Fail(error, "more than one output directory (\"" + words[1] + "\")");
  if (!words.empty()) result.outputDir = words[0];
  const bool haveVideo = !result.videoFile.empty();
  // With --video and no DIR, outputDir is left alone; its default is empty, which means no
  // directory output.
  if (words.empty() && !haveVideo) return Fail(error, "no output directory or video file given");
  if (parsed.haveVideoOption && !haveVideo) {
    return Fail(error, "--size, --scaling, --quality and --lossless need --video FILE");
  }
  if (parsed.haveQuality && result.lossless) {
    return Fail(error,
                "--quality and --lossless both given: lossless keeps every pixel, there is no quality to choose");
  }
  VideoFormat format;
  std::string formatProblem;
  // Only the verdict and the problem text are used here; the chosen format is dropped. Asking now
  // makes an unusable file name a command-line error, before anything is recorded.
  if (haveVideo && !ChooseVideoFormat(result.videoFile, result.lossless, format, formatProblem)) {
    return Fail(error, formatProblem);
  }
  // Done after all options are read, so their order does not matter: --video a.mp4 alone gives 60,
  // and with --fps 70 before or after it the rate stays 70.
  if (haveVideo && !parsed.haveFps) result.framesPerSecond = VideoFramesPerSecond;
  options = result;
  return Outcome::Run;
}

}  // namespace host
