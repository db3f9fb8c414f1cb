/*
 * Generates raw material for synthesized samples and turns it into 16-bit frames. Noise and summed
 * sines come out as double waves, which the two filters can reshape by returning new vectors.
 * Scaling to integers belongs last, because filtering changes the peak. Noise state lives in each
 * NoiseSource, so equal seeds repeat equal sequences.
 */
#include "content/song/synth_voice.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// Harmonics start at scattered phases: the same spectrum as a sawtooth or a
// square, with far lower peaks, so a wave normalized to its peak is louder.
constexpr uint32_t PhaseSeed = 7;

}  // namespace

double NoiseSource::Next() {
  // Unsigned overflow supplies the modulus 2^32. The top 24 bits, 0 to 16777215, divided by 2^23
  // span 0 to just under 2.
  state_ = state_ * 1664525u + 1013904223u;
  return static_cast<double>(state_ >> 8) / static_cast<double>(1 << 23) - 1.0;
}

std::vector<double> HarmonicLoop(int frames, const std::vector<int>& cycles, int harmonics,
                                 const std::function<double(int harmonic)>& amplitude) {
  std::vector<double> wave(frames, 0.0);
  NoiseSource phases(PhaseSeed);
  for (int cycleCount : cycles)
    for (int h = 1; h <= harmonics; ++h) {
      const double a = amplitude(h);
      // Drawn before the zero test, so silencing one harmonic leaves the phases of later ones
      // unchanged.
      const double phase = SynthPi * phases.Next();
      if (a == 0) continue;
      const double step = 2 * SynthPi * cycleCount * h / frames;
      for (int i = 0; i < frames; ++i) wave[i] += a * std::sin(step * i + phase);
    }
  return wave;
}

std::vector<int16_t> NormalizedFrames(const std::vector<double>& wave, double peak) {
  double largest = 0;
  for (double v : wave) largest = std::max(largest, std::fabs(v));
  // A silent or empty wave gets scale 0, avoiding division by zero.
  const double scale = largest > 0 ? peak * 32767.0 / largest : 0.0;
  std::vector<int16_t> frames;
  frames.reserve(wave.size());
  for (double v : wave) frames.push_back(static_cast<int16_t>(std::lround(v * scale)));
  return frames;
}

std::vector<double> HighPass(const std::vector<double>& wave, double coefficient) {
  std::vector<double> out(wave.size());
  double previousIn = 0, previousOut = 0;
  for (size_t i = 0; i < wave.size(); ++i) {
    previousOut = coefficient * (previousOut + wave[i] - previousIn);
    previousIn = wave[i];
    out[i] = previousOut;
  }
  return out;
}

std::vector<double> LowPass(const std::vector<double>& wave, double coefficient) {
  std::vector<double> out(wave.size());
  double state = 0;
  for (size_t i = 0; i < wave.size(); ++i) {
    state += coefficient * (wave[i] - state);
    out[i] = state;
  }
  return out;
}

}  // namespace content
