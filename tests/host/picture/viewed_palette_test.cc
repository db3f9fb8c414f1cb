// What the window and the video show around a mode change, with the virtual
// PC in virtual time: the show's palette arrives with the sync timer's tick,
// which comes several output frames after the mode set.
#include "host/picture/viewed_palette.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "host/record/video_recorder.h"
#include "host/video/video_encoder.h"
#include "host/video_reader.h"
#include "platform/dac.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/virtual_clock.h"
#include "support/case_names.h"

namespace host {
namespace {

constexpr int FramesPerSecond = 60;
constexpr double LateTickRate = 10.0;  // one tick every six output frames
constexpr uint8_t ShowGrey = 40;

using Palette = std::array<uint8_t, 768>;

// The show's sync timer, reduced to its upload: the whole palette, grey.
void UploadGreyPalette() {
  uint8_t grey[768];
  std::memset(grey, ShowGrey, sizeof grey);
  platform::OutPort8(0x3C8, 0);
  platform::OutPortBytes(0x3C9, grey, sizeof grey);
}

Palette Viewed(const platform::ScanOutFrame& frame) {
  Palette palette;
  std::copy_n(ViewedPalette(frame), palette.size(), palette.begin());
  return palette;
}

struct ModeChange {
  const char* name;
  uint32_t eax;
  uint32_t ebx;
  const char* mode;  // the scan-out's name for it
};

void PrintTo(const ModeChange& c, std::ostream* out) { *out << c.name; }

class ViewedPaletteTest : public testing::TestWithParam<ModeChange> {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    platform::SetClock(&clock_);
    platform::SetVector(platform::TimerVector, {UploadGreyPalette});
    platform::SetTimerRate(LateTickRate);
    pixels_.assign(platform::ScanOutBufferBytes, 0);
  }
  void TearDown() override {
    platform::SetClock(nullptr);
    platform::ResetMachine();
  }
  platform::ScanOutFrame Scan() {
    platform::ScanOutFrame frame;
    platform::ScanOut(pixels_.data(), frame);
    return frame;
  }
  // Output frames until the next timer tick has been delivered, at most a
  // second of them (it is due after six).
  void PresentUntilTheTick() {
    const int64_t ticks = clock_.TicksDelivered();
    for (int frame = 0; clock_.TicksDelivered() == ticks; ++frame) {
      ASSERT_LT(frame, FramesPerSecond) << "no timer tick in a second of output frames";
      platform::FrameCompleted();
    }
  }

  platform::VirtualClock clock_{FramesPerSecond};
  std::vector<uint8_t> pixels_;
};

TEST_P(ViewedPaletteTest, BlackFromTheModeChangeUntilTheFirstPaletteWriteAfterIt) {
  Palette grey;
  grey.fill(ShowGrey);
  const Palette black{};
  platform::Registers set13h;
  set13h.eax = 0x13;
  platform::VideoInterrupt(set13h);
  PresentUntilTheTick();
  ASSERT_EQ(Viewed(Scan()), grey) << "a picture with the show's palette is shown as it is";

  // The new mode, and a whole picture drawn in it at once.
  platform::Registers change;
  change.eax = GetParam().eax;
  change.ebx = GetParam().ebx;
  platform::VideoInterrupt(change);
  platform::FillVideoMemory(platform::VideoWindowAddress, 7, 65536);

  int blackFrames = 0;
  const int64_t ticks = clock_.TicksDelivered();
  while (clock_.TicksDelivered() == ticks) {
    ASSERT_LT(blackFrames, FramesPerSecond) << "no timer tick in a second of output frames";
    const platform::ScanOutFrame frame = Scan();
    ASSERT_EQ(platform::ScanOutModeName(frame.mode), GetParam().mode);
    EXPECT_EQ(frame.palette, platform::DefaultVgaPalette()) << "the card holds the BIOS's colours";
    EXPECT_EQ(Viewed(frame), black) << "frame " << blackFrames << " after the mode change";
    ++blackFrames;
    platform::FrameCompleted();
  }
  EXPECT_GE(blackFrames, FramesPerSecond / static_cast<int>(LateTickRate) - 1);
  EXPECT_EQ(Viewed(Scan()), grey) << "the tick's palette ends the black";
}

// The recorder's video: frame k shows the picture of output frame k (60 of
// each a second), and frame 0 the black before the first.
TEST_P(ViewedPaletteTest, TheVideoShowsTheSameBlack) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("viewed_palette_" + std::to_string(getpid()) + GetParam().name + ".mkv");
  VideoFormat format;
  std::string error;
  ASSERT_TRUE(ChooseVideoFormat(file.string(), true, format, error)) << error;
  VideoSettings settings;
  settings.width = 64;
  settings.height = 48;
  settings.framesPerSecond = FramesPerSecond;
  VideoRecorder recorder(Scaling::Nearest, 0);
  ASSERT_TRUE(recorder.Start(file.string(), format, settings, error)) << error;
  // Colour 7, which the picture is drawn in, as the window would show it.
  std::vector<uint32_t> expected = {0};
  clock_.SetFrameObserver([&] {
    recorder.Capture(clock_.Now(), clock_.UnitsPerSecond());
    const platform::ScanOutFrame frame = Scan();
    const uint8_t* colour = ViewedPalette(frame) + 3 * 7;
    uint32_t rgb = 0;
    for (int c = 0; c < 3; ++c) rgb = rgb << 8 | static_cast<uint32_t>(colour[c] << 2 | colour[c] >> 4);
    expected.push_back(rgb);
  });

  platform::Registers set13h;
  set13h.eax = 0x13;
  platform::VideoInterrupt(set13h);
  platform::FillVideoMemory(platform::VideoWindowAddress, 7, 65536);
  PresentUntilTheTick();
  platform::Registers change;
  change.eax = GetParam().eax;
  change.ebx = GetParam().ebx;
  platform::VideoInterrupt(change);
  platform::FillVideoMemory(platform::VideoWindowAddress, 7, 65536);
  PresentUntilTheTick();
  platform::FrameCompleted();
  clock_.SetFrameObserver(nullptr);
  recorder.End(clock_.Now(), clock_.UnitsPerSecond());
  recorder.WriteSilence(static_cast<uint64_t>(std::llround(clock_.Seconds() * settings.sampleRate)));
  ASSERT_TRUE(recorder.Finish(error)) << error;

  const test_video::DecodedVideo video = test_video::ReadVideo(file.string(), [](int64_t) { return true; });
  std::filesystem::remove(file);
  ASSERT_TRUE(video.valid) << video.error;
  // The file ends where the last output frame does, before its picture shows.
  ASSERT_EQ(video.pictures.size(), expected.size() - 1);
  int blackAfterGrey = 0;
  bool greySeen = false;
  for (size_t k = 0; k < video.pictures.size(); ++k) {
    // Near the top left corner: inside what the fill drew in every mode.
    EXPECT_EQ(video.pictures[k].At(1, 1), expected[k]) << "video frame " << k;
    greySeen = greySeen || expected[k] != 0;
    blackAfterGrey += greySeen && expected[k] == 0;
  }
  EXPECT_GE(blackAfterGrey, FramesPerSecond / static_cast<int>(LateTickRate) - 1);
}

INSTANTIATE_TEST_SUITE_P(ModeChanges, ViewedPaletteTest,
                         testing::Values(ModeChange{"Mode13hAgain", 0x13, 0, "13h"},
                                         ModeChange{"Vesa640x480", 0x4F02, 0x101, "vesa101"}),
                         CaseName());

TEST(ViewedPaletteWithoutModeChangeTest, TextModeAndAWrittenPaletteShowTheCardsColours) {
  platform::ResetMachine();
  platform::ScanOutFrame frame;
  std::vector<uint8_t> pixels(platform::ScanOutBufferBytes);
  platform::ScanOut(pixels.data(), frame);
  EXPECT_EQ(platform::ScanOutModeName(frame.mode), "text");
  EXPECT_EQ(ViewedPalette(frame), frame.palette.data());

  platform::Registers set13h;
  set13h.eax = 0x13;
  platform::VideoInterrupt(set13h);
  // One colour written is the show's palette beginning to arrive.
  platform::OutPort8(0x3C8, 5);
  for (uint8_t component : {1, 2, 3}) platform::OutPort8(0x3C9, component);
  platform::ScanOut(pixels.data(), frame);
  EXPECT_EQ(ViewedPalette(frame), frame.palette.data());
  EXPECT_EQ(frame.palette[15], 1);
}

}  // namespace
}  // namespace host
