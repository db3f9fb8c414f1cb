// How bright each scene of the built show looks: the whole show runs in
// virtual time with its own data and song, and every output frame is
// measured by the median luma of its pixels' DAC colours (Rec. 601 weights,
// 0-255). A scene's brightness is the median of its frames' medians.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>
#include <numeric>
#include <vector>

#include "content/show_data_build.h"
#include "content/song/song.h"
#include "content/writers/data_file_writer.h"
#include "support/show_fixture.h"
#include "support/virtual_run.h"

namespace {

double Luma(const std::array<uint8_t, 768>& dac, int index) {
  auto level = [&](int channel) { return dac[3 * index + channel] * 255.0 / 63.0; };
  return 0.299 * level(0) + 0.587 * level(1) + 0.114 * level(2);
}

// The luma that half of the picture's pixels reach or exceed, from the
// count of each palette index.
double MedianLuma(const uint8_t* pixels, const platform::ScanOutFrame& frame) {
  std::array<int64_t, 256> counts{};
  const int64_t total = static_cast<int64_t>(frame.width) * frame.height;
  for (int64_t i = 0; i < total; ++i) ++counts[pixels[i]];
  std::array<int, 256> byLuma;
  std::iota(byLuma.begin(), byLuma.end(), 0);
  std::sort(byLuma.begin(), byLuma.end(),
            [&](int a, int b) { return Luma(frame.palette, a) < Luma(frame.palette, b); });
  int64_t seen = 0;
  for (int index : byLuma) {
    seen += counts[index];
    if (2 * seen >= total) return Luma(frame.palette, index);
  }
  return 0;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

TEST(MedianLuma, CountsPixelsNotPaletteEntries) {
  platform::ScanOutFrame frame;
  frame.width = 4;
  frame.height = 1;
  frame.palette[3 * 1 + 1] = 63;                              // index 1: full green, luma 149.685
  for (int c = 0; c < 3; ++c) frame.palette[3 * 2 + c] = 63;  // index 2: white
  const uint8_t mostlyBlack[] = {0, 0, 0, 2};
  const uint8_t mostlyGreen[] = {2, 1, 1, 0};
  EXPECT_NEAR(MedianLuma(mostlyBlack, frame), 0.0, 1e-9);
  EXPECT_NEAR(MedianLuma(mostlyGreen, frame), 0.587 * 255, 1e-9);
}

// The night and dusk scenes must read in a window and a video: none of them
// may sink into the dark, nor lose its night to a daylight grey.
TEST(ShowLight, TheFlightTheFloorAndTheLandscapeReadWithoutLosingTheirNight) {
  const std::filesystem::path folder = fixture::MakeRunFolder("light");
  fixture::WriteBytes(folder / "data.dt1", content::WriteDataFile(content::BuildDataBlocks()));
  fixture::WriteBytes(folder / "data.dt2", content::ComposeSongModule());

  std::vector<double> frameMedians;
  fixture::RunScript script;
  script.framesPerSecond = 10;
  script.escAfterSeconds = 400;
  script.onFrame = [&](const uint8_t* pixels, const platform::ScanOutFrame& frame) {
    frameMedians.push_back(MedianLuma(pixels, frame));
  };
  const fixture::RunResult run = fixture::RunShowVirtually(folder, script);
  ASSERT_EQ(run.status, 0);
  ASSERT_LT(run.frames.back().seconds, 399) << "the song did not end the show";
  ASSERT_EQ(frameMedians.size(), run.frames.size());
  std::map<int32_t, std::vector<double>> medians;
  for (size_t i = 0; i < run.frames.size(); ++i) medians[run.frames[i].bound].push_back(frameMedians[i]);

  for (const auto& [bound, values] : medians) {
    std::printf("bound %2d: %4zu frames, median luma %5.1f\n", bound, values.size(), Median(values));
    RecordProperty("bound_" + std::to_string(bound) + "_median_luma", std::to_string(Median(values)));
  }
  for (int32_t bound : {1, 9, 12}) {
    ASSERT_TRUE(medians.count(bound)) << bound;
    EXPECT_GE(Median(medians[bound]), 60.0) << "bound " << bound;
    EXPECT_LE(Median(medians[bound]), 100.0) << "bound " << bound;
  }
}

}  // namespace
