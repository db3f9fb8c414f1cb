// Building blocks of the song's synthesized samples: a fixed-seed noise
// source, band-limited looped waves and the step from a wave to 16-bit
// sample frames. Everything is computed in double precision from fixed
// numbers, so the samples are the same on every run.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace content {

constexpr double SynthPi = 3.1415926535;

// The rate at which a sample with relative note +24 plays at note C-4, so
// a drum made at this rate sounds as made when played at C-4.
constexpr double DrumRate = 8363.0 * 4;
// Tonal samples hold periods of this many frames; with relative note +24 a
// period plays at 261.3 Hz at C-4, so note names are concert pitch.
constexpr int PeriodFrames = 128;
constexpr int8_t TonalRelativeNote = 24;

// White noise in [-1, 1) from a linear congruential generator.
class NoiseSource {
 public:
  explicit NoiseSource(uint32_t seed) : state_(seed) {}
  double Next();

 private:
  uint32_t state_;
};

// A seamless loop of `frames` frames: for each entry of `cycles`, a sum of
// sine harmonics 1..harmonics with the given amplitudes, repeating that many
// times over the loop (several entries make a detuned chorus).
std::vector<double> HarmonicLoop(int frames, const std::vector<int>& cycles, int harmonics,
                                 const std::function<double(int harmonic)>& amplitude);

// The wave scaled so that its largest magnitude is `peak` (0-1 of full
// scale), rounded to 16-bit frames.
std::vector<int16_t> NormalizedFrames(const std::vector<double>& wave, double peak);

// A first-order high-pass (`coefficient` near 1 keeps more of the lows).
std::vector<double> HighPass(const std::vector<double>& wave, double coefficient);

// A first-order low-pass (`coefficient` 0-1, smaller is darker).
std::vector<double> LowPass(const std::vector<double>& wave, double coefficient);

}  // namespace content
