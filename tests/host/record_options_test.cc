/*
 * Runs ParseRecordOptions over a table of command lines and checks the result, the parsed options
 * and the error text. An accepted line is compared field by field with a RecordOptions built by
 * With, so an option that disturbs another field shows up as well. A refused line must give a
 * one-line message that includes the usage. A last test checks that the message quotes the
 * argument at fault.
 */
#include "host/record_options.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// One command line and what must come of it. The name appears in every failure message, because
// all cases run inside a single test.
struct OptionCase {
  const char* name;
  // The arguments alone, without the program's name in front.
  std::vector<std::string> arguments;
  ParseResult result;
  // Help and Error cases leave this as {}, since it is not read for them.
  RecordOptions expected;  // compared when the result is Run
};

// Builds the expected options from the defaults, so a case states only what its arguments change.
// The directory is preset to "out" because nearly every accepted line names it. A plain function
// pointer is enough as the lambdas capture nothing.
RecordOptions With(void (*change)(RecordOptions&)) {
  RecordOptions options;
  options.outputDir = "out";
  change(options);
  return options;
}

// The accepted lines come first, then help, then the refused ones. Several refusals concern
// combinations rather than single values: --lossless or --size without --video, and no directory
// when there is no video either. A new field in RecordOptions needs a case here and a comparison
// in the test below.
const OptionCase Cases[] = {
    {"defaults", {"out"}, ParseResult::Run, With([](RecordOptions&) {})},
    {"all options",
     {"--fps", "30", "--seconds", "12.5", "--esc-at", "3", "--vga", "--data", "/d", "--every", "4",
      "--no-images", "--silent", "--rate", "22050", "out"},
     ParseResult::Run,
     With([](RecordOptions& o) {
       // Every value here is given on the command line, so this case also shows that options can
       // be mixed freely with flags that take no value.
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
    {"equals form and directory first",
     {"out", "--fps=60", "--seconds=0"},
     ParseResult::Run,
     With([](RecordOptions& o) {
       // The directory may stand before the options, and a value may follow an equals sign. Zero
       // seconds is accepted, while -1 is refused further down.
       o.framesPerSecond = 60;
       o.seconds = 0.0;
     })},
    {"a video only, at 60 frames a second",
     {"--video", "show.mp4"},
     ParseResult::Run,
     With([](RecordOptions& o) {
       // With has preset "out", but this line names no directory: a video alone is output enough.
       o.outputDir.clear();
       o.videoFile = "show.mp4";
       // No --fps is given, yet 60 is expected.
       o.framesPerSecond = 60;
     })},
    {"a video beside the folder, every video option",
     {"--video=show.mkv", "--lossless", "--size", "640x480", "--scaling", "nearest", "--fps", "70",
      "out"},
     ParseResult::Run,
     With([](RecordOptions& o) {
       // outputDir stays "out" here, so the folder and the video are both asked for.
       o.videoFile = "show.mkv";
       o.lossless = true;
       // The single argument 640x480 fills both fields, width first.
       o.videoWidth = 640;
       o.videoHeight = 480;
       o.scaling = Scaling::Nearest;
     })},
    {"help", {"--help"}, ParseResult::Help, {}},
    {"odd video width", {"--video", "v.mp4", "--size", "641x480"}, ParseResult::Error, {}},
    {"video size without height", {"--video", "v.mp4", "--size", "640"}, ParseResult::Error, {}},
    {"video size too small", {"--video", "v.mp4", "--size", "8x6"}, ParseResult::Error, {}},
    {"unknown scaling", {"--video", "v.mp4", "--scaling", "smooth"}, ParseResult::Error, {}},
    {"empty video name", {"--video=", "out"}, ParseResult::Error, {}},
    {"lossless without a video", {"--lossless", "out"}, ParseResult::Error, {}},
    {"video size without a video", {"--size", "640x480", "out"}, ParseResult::Error, {}},
    {"no directory", {}, ParseResult::Error, {}},
    {"options but no directory", {"--fps", "70"}, ParseResult::Error, {}},
    {"two directories", {"a", "b"}, ParseResult::Error, {}},
    {"unknown option", {"--frames", "5", "out"}, ParseResult::Error, {}},
    {"single-dash -vga is not an option here", {"-vga", "out"}, ParseResult::Error, {}},
    {"missing value", {"out", "--fps"}, ParseResult::Error, {}},
    {"fps zero", {"--fps", "0", "out"}, ParseResult::Error, {}},
    {"fps not a number", {"--fps", "7x", "out"}, ParseResult::Error, {}},
    {"fps fraction", {"--fps", "29.97", "out"}, ParseResult::Error, {}},
    {"negative seconds", {"--seconds", "-1", "out"}, ParseResult::Error, {}},
    {"infinite seconds", {"--seconds", "inf", "out"}, ParseResult::Error, {}},
    {"seconds not a number", {"--esc-at", "soon", "out"}, ParseResult::Error, {}},
    {"every zero", {"--every", "0", "out"}, ParseResult::Error, {}},
    {"rate too low", {"--rate", "100", "out"}, ParseResult::Error, {}},
    {"empty data directory", {"--data=", "out"}, ParseResult::Error, {}},
};

TEST(RecordOptionsTest, ParsesGoodCommandLinesAndRefusesBadOnes) {
  for (const OptionCase& c : Cases) {
    // Fresh options for each case, so nothing parsed from one line can carry over into the next.
    RecordOptions options;
    std::string error;
    const ParseResult result = ParseRecordOptions(c.arguments, options, error);
    EXPECT_EQ(result, c.result) << c.name;
    // Tests the actual result, not the expected one, so the message of a line refused by mistake
    // is checked and printed too.
    if (result == ParseResult::Error) {
      EXPECT_NE(error.find("usage: show-record"), std::string::npos) << c.name << ": " << error;
      // The message has to stay on one line, without even a newline at its end.
      EXPECT_EQ(error.find('\n'), std::string::npos) << c.name;
    }
    // A wrong result has already been reported above. Comparing fields after it would only add
    // failures that follow from the first, and the other results have no expected options.
    if (result != ParseResult::Run || c.result != ParseResult::Run) continue;
    EXPECT_EQ(options.outputDir, c.expected.outputDir) << c.name;
    EXPECT_EQ(options.framesPerSecond, c.expected.framesPerSecond) << c.name;
    EXPECT_EQ(options.seconds, c.expected.seconds) << c.name;
    EXPECT_EQ(options.escAt, c.expected.escAt) << c.name;
    EXPECT_EQ(options.vga, c.expected.vga) << c.name;
    EXPECT_EQ(options.dataDir, c.expected.dataDir) << c.name;
    EXPECT_EQ(options.every, c.expected.every) << c.name;
    EXPECT_EQ(options.noImages, c.expected.noImages) << c.name;
    EXPECT_EQ(options.silent, c.expected.silent) << c.name;
    EXPECT_EQ(options.mixingRate, c.expected.mixingRate) << c.name;
    EXPECT_EQ(options.videoFile, c.expected.videoFile) << c.name;
    EXPECT_EQ(options.videoWidth, c.expected.videoWidth) << c.name;
    EXPECT_EQ(options.videoHeight, c.expected.videoHeight) << c.name;
    EXPECT_EQ(options.scaling, c.expected.scaling) << c.name;
    EXPECT_EQ(options.lossless, c.expected.lossless) << c.name;
  }
}

// Covers an unknown option, quoted by its name, and a bad value, quoted as it was typed.
TEST(RecordOptionsTest, ErrorNamesTheOffendingArgument) {
  RecordOptions options;
  std::string error;
  ASSERT_EQ(ParseRecordOptions({"--colour", "out"}, options, error), ParseResult::Error);
  EXPECT_NE(error.find("--colour"), std::string::npos) << error;
  // The same error string is used again, so this call has to put its own message there for the
  // next check to find the value.
  ASSERT_EQ(ParseRecordOptions({"--fps", "fast", "out"}, options, error), ParseResult::Error);
  EXPECT_NE(error.find("fast"), std::string::npos) << error;
}

}  // namespace
}  // namespace host
