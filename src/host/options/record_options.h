// The command line of show-record.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/command_line.h"
#include "host/picture/scaling.h"
#include "host/video/video_quality.h"

namespace host {

// A little over four hours at 70 frames per second, many times the show.
constexpr int DefaultMaxFrames = 1'000'000;

struct RecordOptions {
  std::string outputDir;          // frames.jsonl, pictures, audio.wav; none when empty
  int framesPerSecond = 70;       // 60 when only --fps is missing and a video is written
  std::optional<double> start;    // write from this much virtual time on
  std::optional<int> scene;       // write from the start of this scene (1 to SceneCount) on
  std::optional<double> seconds;  // press Esc this much virtual time after the start
  std::optional<double> escAt;    // a scripted Esc press at this time
  bool vga = false;               // passes "-vga" to the show
  std::string dataDir;            // where data.dt1 and data.dt2 are; empty: as the window's show finds them
  int every = 1;                  // write every Nth frame's picture
  bool noImages = false;          // write no pictures at all
  bool silent = false;            // the silent device instead of the mixer
  int mixingRate = 44100;
  std::string videoFile;  // the show as one video file; none when empty
  int videoWidth = 1440;
  int videoHeight = 1080;
  Scaling scaling = Scaling::Sharp;
  VideoQuality quality = VideoQuality::Best;
  bool lossless = false;
  // The recording stops (in order, with a line that says so) after this many
  // frames: a song that loops before its last scene command would otherwise
  // make a show without end.
  int maxFrames = DefaultMaxFrames;
  bool operator==(const RecordOptions&) const = default;
};

extern const char* const RecordUsage;

// The --help text.
std::string RecordHelp();

// Reads `arguments` (without the program name). On Error, `error` holds one
// line without the program name or newline: what is wrong, then the usage.
command_line::Outcome ParseRecordOptions(const std::vector<std::string>& arguments, RecordOptions& options,
                                         std::string& error);

}  // namespace host
