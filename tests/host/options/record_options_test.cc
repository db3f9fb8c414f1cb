/*
 * Runs the recorder's command line parser over tables of argument lists and compares the outcome,
 * the filled options and the error text. A good row states only how its options differ from a
 * default RecordOptions with the directory "out". The main table checks the form of an error, and
 * the smaller tests check its wording. The help text is searched for the exit statuses.
 */
#include "host/options/record_options.h"

#include <gtest/gtest.h>

namespace host {
namespace {

using command_line::Outcome;

struct OptionCase {
  const char* name;
  // The words after the program's name, so an empty list is a command line with nothing on it.
  std::vector<std::string> arguments;
  Outcome result;
  RecordOptions expected;  // compared when the result is Run
};

// Builds the expected options from the defaults, so a field that a row does not change must come
// out of the parser at its default. The parameter is a plain function pointer, so the lambdas
// given to it cannot capture anything.
RecordOptions With(void (*change)(RecordOptions&)) {
  RecordOptions options;
  options.outputDir = "out";
  change(options);
  return options;
}

// Rows ending in Help, Version or Error leave the expected options empty because they are not
// compared. A time may have minutes: "1:02.5" is 1 * 60 + 2.5 = 62.5 seconds.
const OptionCase Cases[] = {
    {"defaults", {"out"}, Outcome::Run, With([](RecordOptions&) {})},
    {"all options",
     {"--fps", "30", "--seconds", "12.5", "--esc-at", "3", "--vga", "--data", "/d", "--every", "4", "--no-images",
      "--silent", "--rate", "22050", "out"},
     Outcome::Run,
     With([](RecordOptions& o) {
       // The numbers differ from one another, so a value stored in the wrong field fails the
       // comparison.
       o.framesPerSecond = 30;
       o.seconds = 12.5;
       o.escAt = 3.0;
       o.vga = true;
       o.dataDir = "/d";
       o.every = 4;
       o.noImages = true;
       o.silent = true;
       o.mixingRate = 22050;
     })},
    {"equals form and directory first", {"out", "--fps=60", "--seconds=0"}, Outcome::Run, With([](RecordOptions& o) {
       o.framesPerSecond = 60;
       // Zero seconds is a valid length; the rows further down refuse negative, infinite and
       // non-numeric ones.
       o.seconds = 0.0;
     })},
    {"start and scene", {"--start", "1:02.5", "out"}, Outcome::Run, With([](RecordOptions& o) { o.start = 62.5; })},
    {"scene", {"--scene=17", "out"}, Outcome::Run, With([](RecordOptions& o) { o.scene = 17; })},
    {"version", {"out", "--version"}, Outcome::Version, {}},
    {"negative start", {"--start", "-3", "out"}, Outcome::Error, {}},
    {"scene beyond the last", {"--scene", "40", "out"}, Outcome::Error, {}},
    {"start and scene both", {"--start", "3", "--scene", "2", "out"}, Outcome::Error, {}},
    {"seconds not a number at all", {"--seconds", "abc", "out"}, Outcome::Error, {}},
    {"a video only, at 60 frames a second", {"--video", "show.mp4"}, Outcome::Run, With([](RecordOptions& o) {
       // A video needs no directory beside it, so the "out" that With() filled in has to go.
       o.outputDir.clear();
       o.videoFile = "show.mp4";
       // Naming a video without --fps selects 60 frames a second.
       o.framesPerSecond = 60;
     })},
    {"a video beside the folder, every video option",
     {"--video=show.mkv", "--lossless", "--size", "640x480", "--scaling", "nearest", "--fps", "70", "out"},
     Outcome::Run,
     With([](RecordOptions& o) {
       // framesPerSecond is not set here although the row passes --fps 70: the default is 70
       // already, and the 60 that a video selects must not replace a rate given by hand.
       o.videoFile = "show.mkv";
       o.lossless = true;
       o.videoWidth = 640;
       o.videoHeight = 480;
       o.scaling = Scaling::Nearest;
     })},
    {"a video to share", {"--video", "show.mp4", "--quality", "share"}, Outcome::Run, With([](RecordOptions& o) {
       o.outputDir.clear();
       o.videoFile = "show.mp4";
       o.framesPerSecond = 60;
       o.quality = VideoQuality::Share;
     })},
    {"the best video named", {"--video=show.mkv", "--quality=best", "out"}, Outcome::Run, With([](RecordOptions& o) {
       // No quality is set here, so "best" must be the value the options start with.
       o.videoFile = "show.mkv";
       o.framesPerSecond = 60;
     })},
    {"help", {"--help"}, Outcome::Help, {}},
    {"odd video width", {"--video", "v.mp4", "--size", "641x480"}, Outcome::Error, {}},
    {"video size without height", {"--video", "v.mp4", "--size", "640"}, Outcome::Error, {}},
    {"video size too small", {"--video", "v.mp4", "--size", "8x6"}, Outcome::Error, {}},
    {"unknown scaling", {"--video", "v.mp4", "--scaling", "smooth"}, Outcome::Error, {}},
    {"empty video name", {"--video=", "out"}, Outcome::Error, {}},
    {"lossless without a video", {"--lossless", "out"}, Outcome::Error, {}},
    {"unknown quality", {"--video", "v.mp4", "--quality", "small"}, Outcome::Error, {}},
    {"quality in capitals", {"--video", "v.mp4", "--quality", "Share"}, Outcome::Error, {}},
    {"quality without a video", {"--quality", "share", "out"}, Outcome::Error, {}},
    {"quality of a lossless video", {"--video", "v.mkv", "--lossless", "--quality", "best"}, Outcome::Error, {}},
    {"video size without a video", {"--size", "640x480", "out"}, Outcome::Error, {}},
    {"no directory", {}, Outcome::Error, {}},
    {"options but no directory", {"--fps", "70"}, Outcome::Error, {}},
    {"two directories", {"a", "b"}, Outcome::Error, {}},
    {"unknown option", {"--frames", "5", "out"}, Outcome::Error, {}},
    {"single-dash -vga is not an option here", {"-vga", "out"}, Outcome::Error, {}},
    {"missing value", {"out", "--fps"}, Outcome::Error, {}},
    {"fps zero", {"--fps", "0", "out"}, Outcome::Error, {}},
    {"fps not a number", {"--fps", "7x", "out"}, Outcome::Error, {}},
    {"fps fraction", {"--fps", "29.97", "out"}, Outcome::Error, {}},
    {"negative seconds", {"--seconds", "-1", "out"}, Outcome::Error, {}},
    {"infinite seconds", {"--seconds", "inf", "out"}, Outcome::Error, {}},
    {"seconds not a number", {"--esc-at", "soon", "out"}, Outcome::Error, {}},
    {"every zero", {"--every", "0", "out"}, Outcome::Error, {}},
    {"rate too low", {"--rate", "100", "out"}, Outcome::Error, {}},
    {"empty data directory", {"--data=", "out"}, Outcome::Error, {}},
    {"video format by upper-case name", {"--video", "SHOW.MP4"}, Outcome::Run, With([](RecordOptions& o) {
       o.outputDir.clear();
       // The format is recognised whatever the case of its ending, but the name is kept as typed.
       o.videoFile = "SHOW.MP4";
       o.framesPerSecond = 60;
     })},
};

TEST(RecordOptionsTest, ParsesGoodCommandLinesAndRefusesBadOnes) {
  for (const OptionCase& c : Cases) {
    // Fresh options for each row, so nothing parsed for one row can leak into the next.
    RecordOptions options;
    std::string error;
    const Outcome result = ParseRecordOptions(c.arguments, options, error);
    // EXPECT rather than ASSERT, so one failing row does not hide those after it. The row's name
    // tells them apart.
    EXPECT_EQ(result, c.result) << c.name;
    if (result == Outcome::Error) {
      EXPECT_NE(error.find("usage: show-record"), std::string::npos) << c.name << ": " << error;
      // The usage has to follow the error on the same single line.
      EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
    // A wrong outcome has already been reported above; the options mean something only when Run
    // was both expected and returned.
    if (result != Outcome::Run || c.result != Outcome::Run) continue;
    EXPECT_EQ(options, c.expected) << c.name;
  }
}

// A video name that cannot be written is a bad command line, refused with
// the line the outputs would give before anything is opened.
TEST(RecordOptionsTest, RefusesAVideoNameWithoutAFormat) {
  // The three ways a name can fail: an ending that is not known, no ending at all, and a known
  // ending that cannot hold lossless video.
  const struct {
    std::vector<std::string> arguments;
    const char* says;
  } cases[] = {
      {{"--video", "x.avi"}, "cannot tell the video format of x.avi: name it .mp4, or .mkv; usage: "},
      {{"--video", "x", "out"}, "cannot tell the video format of x: name it .mp4, or .mkv; usage: "},
      {{"--lossless", "--video", "x.mp4"}, "lossless video needs a .mkv file, not x.mp4; usage: "},
  };
  for (const auto& c : cases) {
    RecordOptions options;
    std::string error;
    EXPECT_EQ(ParseRecordOptions(c.arguments, options, error), Outcome::Error) << c.says;
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. What follows "usage: " is left open.
    EXPECT_EQ(error.rfind(c.says, 0), 0u) << error;
  }
}

TEST(RecordOptionsTest, HelpListsEveryExitStatus) {
  const std::string help = RecordHelp();
  for (const char* status : {"exit status: 0 done", "1 a data file or an output file failed", "2 a bad command line",
                             "130 stopped by Ctrl+C", "131 by Ctrl+\\", "143 by SIGTERM", "255 a fatal error"}) {
    // Each fragment is looked for on its own, so the text between them may change, but a line
    // break inside a fragment fails the test.
    EXPECT_NE(help.find(status), std::string::npos) << status;
  }
}

TEST(RecordOptionsTest, ErrorNamesTheOffendingArgument) {
  RecordOptions options;
  std::string error;
  // The same options and error serve all three calls. ASSERT stops the test before text left by an
  // earlier call could be taken for the answer of a later one.
  ASSERT_EQ(ParseRecordOptions({"--colour", "out"}, options, error), Outcome::Error);
  EXPECT_NE(error.find("--colour"), std::string::npos) << error;
  ASSERT_EQ(ParseRecordOptions({"--fps", "fast", "out"}, options, error), Outcome::Error);
  EXPECT_NE(error.find("fast"), std::string::npos) << error;
  // Here --lossless comes after --quality, while the table has them the other way round: the pair
  // is refused in either order.
  ASSERT_EQ(ParseRecordOptions({"--video", "v.mkv", "--quality", "share", "--lossless"}, options, error),
            Outcome::Error);
  EXPECT_NE(error.find("--quality and --lossless"), std::string::npos) << error;
  // The message must also give the reason, not just the two option names.
  EXPECT_NE(error.find("every pixel"), std::string::npos) << error;
}

}  // namespace
}  // namespace host
