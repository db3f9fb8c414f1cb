// The song's mix on the mono render that the kit plays (libxmp, 44,100 Hz,
// spline interpolation): its sample peak, that nothing clips, its integrated
// loudness by ITU-R BS.1770, its loudness range by EBU Tech 3342 and that it
// never falls silent before its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "content/song/song.h"
#include "kit/module_player.h"

namespace {

constexpr double Rate = 44100;
constexpr double Pi = 3.14159265358979323846;

struct Biquad {
  double b0, b1, b2, a1, a2;
  double z1 = 0, z2 = 0;
  double Run(double x) {
    const double y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

// The K-weighting of BS.1770 (a high shelf, then a high-pass) for any rate,
// from the analogue prototypes the standard's 48 kHz coefficients come from.
std::vector<double> KWeighted(const std::vector<double>& x, double rate) {
  double k = std::tan(Pi * 1681.974450955533 / rate);
  double q = 0.7071752369554196;
  const double vh = std::pow(10, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
  double a0 = 1 + k / q + k * k;
  Biquad shelf{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
               2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  k = std::tan(Pi * 38.13547087602444 / rate);
  q = 0.5003270373238773;
  a0 = 1 + k / q + k * k;
  Biquad highPass{1, -2, 1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
  std::vector<double> y(x.size());
  for (size_t i = 0; i < x.size(); ++i) y[i] = highPass.Run(shelf.Run(x[i]));
  return y;
}

double LoudnessOf(double meanSquare) { return -0.691 + 10 * std::log10(meanSquare); }

// Mean squares of the K-weighted signal over blocks of `seconds`, stepped by a quarter block.
std::vector<double> BlockMeanSquares(const std::vector<double>& weighted, double rate, double seconds) {
  const size_t block = static_cast<size_t>(seconds * rate), step = block / 4;
  std::vector<double> blocks;
  for (size_t start = 0; start + block <= weighted.size(); start += step) {
    double energy = 0;
    for (size_t i = start; i < start + block; ++i) energy += weighted[i] * weighted[i];
    blocks.push_back(energy / block);
  }
  return blocks;
}

// Integrated loudness of one channel: 400 ms blocks, gated at -70 LUFS and
// then 10 LU below the loudness of the blocks above that.
double IntegratedLoudness(const std::vector<double>& x, double rate) {
  const std::vector<double> blocks = BlockMeanSquares(KWeighted(x, rate), rate, 0.4);
  auto gatedMean = [&](double gate) {
    double sum = 0;
    int count = 0;
    for (double z : blocks)
      if (LoudnessOf(z) > gate) sum += z, ++count;
    return sum / count;
  };
  const double relativeGate = LoudnessOf(gatedMean(-70)) - 10;
  return LoudnessOf(gatedMean(std::max(-70.0, relativeGate)));
}

// Loudness range: the spread between the 10th and the 95th percentile of the
// short-term loudness (3 s blocks), over the blocks above -70 LUFS and above
// 20 LU below their own mean.
double LoudnessRange(const std::vector<double>& x, double rate) {
  const std::vector<double> blocks = BlockMeanSquares(KWeighted(x, rate), rate, 3.0);
  double sum = 0;
  int count = 0;
  for (double z : blocks)
    if (LoudnessOf(z) > -70) sum += z, ++count;
  const double gate = LoudnessOf(sum / count) - 20;
  std::vector<double> loudness;
  for (double z : blocks)
    if (LoudnessOf(z) > -70 && LoudnessOf(z) > gate) loudness.push_back(LoudnessOf(z));
  std::sort(loudness.begin(), loudness.end());
  auto percentile = [&](double p) { return loudness[static_cast<size_t>(std::lround(p * (loudness.size() - 1)))]; };
  return percentile(0.95) - percentile(0.10);
}

std::vector<double> Sine(double hz, double amplitude, double rate, double seconds) {
  std::vector<double> x(static_cast<size_t>(rate * seconds));
  for (size_t i = 0; i < x.size(); ++i) x[i] = amplitude * std::sin(2 * Pi * hz * i / rate);
  return x;
}

// The standard's calibration: a full-scale 997 Hz sine in one channel reads
// -3.01 LUFS; 20 dB lower reads 20 LU lower; silence padding is gated away
// (ungated, five seconds of silence after five of tone would read 3 LU lower;
// only the blocks that straddle the tone's end count a little).
TEST(LoudnessMeter, ReadsTheCalibrationTones) {
  for (double rate : {48000.0, 44100.0}) {
    EXPECT_NEAR(IntegratedLoudness(Sine(997, 1.0, rate, 5), rate), -3.01, 0.02) << rate;
    EXPECT_NEAR(IntegratedLoudness(Sine(997, 0.1, rate, 5), rate), -23.01, 0.02) << rate;
  }
  std::vector<double> padded = Sine(997, 0.1, Rate, 5);
  padded.insert(padded.end(), static_cast<size_t>(Rate * 5), 0.0);
  EXPECT_NEAR(IntegratedLoudness(padded, Rate), -23.01, 0.2);
}

// The standard's first range cases: 20 s of tone followed by 20 s of the
// same tone 10 dB (or 5 dB) lower spans 10 LU (or 5 LU); a steady tone none.
// A quieter part more than 20 LU down falls under the relative gate.
TEST(LoudnessMeter, ReadsTheRangeOfTwoLevels) {
  auto twoLevels = [](double firstDb, double secondDb) {
    std::vector<double> x = Sine(1000, std::pow(10, firstDb / 20), Rate, 20);
    const std::vector<double> second = Sine(1000, std::pow(10, secondDb / 20), Rate, 20);
    x.insert(x.end(), second.begin(), second.end());
    return x;
  };
  EXPECT_NEAR(LoudnessRange(twoLevels(-20, -30), Rate), 10.0, 1.0);
  EXPECT_NEAR(LoudnessRange(twoLevels(-20, -15), Rate), 5.0, 1.0);
  EXPECT_NEAR(LoudnessRange(Sine(1000, 0.1, Rate, 20), Rate), 0.0, 0.1);
  EXPECT_NEAR(LoudnessRange(twoLevels(-10, -40), Rate), 0.0, 1.0);
}

// The whole song once, as the kit renders it.
std::vector<int16_t> RenderSong() {
  const std::vector<uint8_t> bytes = content::ComposeSongModule();
  std::unique_ptr<kit::LoadedModule> module;
  EXPECT_EQ(kit::LoadedModule::Load(bytes.data(), bytes.size(), module), 0);
  if (!module) return {};
  std::unique_ptr<kit::ModulePlayer> player = kit::ModulePlayer::Start(*module, kit::PlayerFormat{44100, 1, false});
  std::vector<int16_t> audio;
  kit::PlayedTick tick;
  while (player->PlayTick(tick) && tick.loopCount == 0) {
    const auto* frames = reinterpret_cast<const int16_t*>(tick.audio);
    audio.insert(audio.end(), frames, frames + tick.frames);
  }
  return audio;
}

TEST(SongMix, MeetsThePeakAndLoudnessBoundsWithoutClipping) {
  const std::vector<int16_t> audio = RenderSong();
  ASSERT_GT(audio.size(), static_cast<size_t>(150 * Rate));
  int peak = 0, clipped = 0;
  std::vector<double> x;
  x.reserve(audio.size());
  for (int16_t v : audio) {
    peak = std::max(peak, std::abs(static_cast<int>(v)));
    clipped += v == 32767 || v == -32768;
    x.push_back(v / 32768.0);
  }
  const double peakDb = 20 * std::log10(peak / 32768.0);
  const double loudness = IntegratedLoudness(x, Rate);
  const double range = LoudnessRange(x, Rate);
  RecordProperty("peak_dbfs", std::to_string(peakDb));
  RecordProperty("integrated_lufs", std::to_string(loudness));
  RecordProperty("loudness_range_lu", std::to_string(range));
  std::printf("song: peak %.2f dBFS, integrated loudness %.2f LUFS, loudness range %.2f LU\n", peakDb, loudness, range);
  EXPECT_LE(peakDb, -1.0);
  EXPECT_EQ(clipped, 0);
  EXPECT_GE(loudness, -18.0);
  EXPECT_LE(loudness, -12.0);
  EXPECT_GE(range, 6.0) << "the quiet parts give the drops room";

  // Every three seconds before the last bar carry sound (short-term loudness
  // above -40 LUFS): the quiet stretches breathe, they never stop.
  const std::vector<double> shortTerm = BlockMeanSquares(KWeighted(x, Rate), Rate, 3.0);
  const size_t blocksBeforeLastBar = static_cast<size_t>((x.size() / Rate - 1.92 - 3.0) / 0.75);
  for (size_t b = 0; b < blocksBeforeLastBar && b < shortTerm.size(); ++b)
    EXPECT_GT(LoudnessOf(shortTerm[b]), -40.0) << "3 s from " << b * 0.75 << " s";
}

}  // namespace
