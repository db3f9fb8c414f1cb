#include "content/song/synth_drums.h"

#include <algorithm>
#include <cmath>

#include "content/song/synth_voice.h"

namespace content {
namespace {

int Frames(double seconds) { return static_cast<int>(seconds * DrumRate); }

// A sine whose frequency falls from start + end towards end with the given
// time constant, under an exponential decay.
std::vector<double> PitchSweep(double seconds, double endHz, double sweepHz, double sweepSeconds, double decaySeconds) {
  std::vector<double> wave(Frames(seconds));
  double phase = 0;
  for (size_t i = 0; i < wave.size(); ++i) {
    const double t = i / DrumRate;
    phase += 2 * SynthPi * (endHz + sweepHz * std::exp(-t / sweepSeconds)) / DrumRate;
    wave[i] = std::sin(phase) * std::exp(-t / decaySeconds);
  }
  return wave;
}

std::vector<double> DecayingNoise(uint32_t seed, double seconds, double decaySeconds) {
  NoiseSource noise(seed);
  std::vector<double> wave(Frames(seconds));
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = noise.Next() * std::exp(-(i / DrumRate) / decaySeconds);
  return wave;
}

// Fades the last few milliseconds to zero so a one-shot never ends on a click.
std::vector<double> WithTail(std::vector<double> wave) {
  const size_t tail = std::min<size_t>(wave.size(), Frames(0.01));
  for (size_t k = 0; k < tail; ++k) wave[wave.size() - 1 - k] *= static_cast<double>(k) / tail;
  return wave;
}

}  // namespace

std::vector<double> KickWave() {
  std::vector<double> wave = PitchSweep(0.42, 46, 130, 0.035, 0.16);
  const std::vector<double> click = LowPass(DecayingNoise(11, 0.42, 0.004), 0.3);
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = std::tanh(1.6 * wave[i]) + 0.5 * click[i];
  return WithTail(wave);
}

std::vector<double> SnareWave() {
  const std::vector<double> body = PitchSweep(0.3, 180, 60, 0.02, 0.045);
  const std::vector<double> ring = PitchSweep(0.3, 330, 0, 1, 0.03);
  const std::vector<double> noise = HighPass(LowPass(DecayingNoise(23, 0.3, 0.11), 0.55), 0.9);
  std::vector<double> wave(body.size());
  for (size_t i = 0; i < wave.size(); ++i) wave[i] = 0.7 * body[i] + 0.3 * ring[i] + 1.1 * noise[i];
  return WithTail(wave);
}

std::vector<double> HatWave(double decaySeconds, double lengthSeconds) {
  return WithTail(HighPass(HighPass(DecayingNoise(37, lengthSeconds, decaySeconds), 0.6), 0.6));
}

std::vector<double> CrashWave() {
  std::vector<double> wave = HighPass(DecayingNoise(41, 2.4, 0.65), 0.7);
  // A few inharmonic partials give the noise a metallic shimmer.
  const double partials[] = {3150, 4270, 5390, 6930};
  for (size_t i = 0; i < wave.size(); ++i) {
    const double t = i / DrumRate;
    double metal = 0;
    for (double hz : partials) metal += std::sin(2 * SynthPi * hz * t);
    wave[i] += 0.08 * metal * std::exp(-t / 0.5);
  }
  return WithTail(wave);
}

std::vector<double> TomWave() { return WithTail(PitchSweep(0.5, 110, 70, 0.06, 0.15)); }

std::vector<double> RiserNoiseLoop() {
  NoiseSource noise(53);
  std::vector<double> wave(Frames(0.5));
  for (double& v : wave) v = noise.Next();
  // Filtering through the loop point twice keeps the loop free of a seam.
  std::vector<double> twice(wave);
  twice.insert(twice.end(), wave.begin(), wave.end());
  twice = HighPass(twice, 0.8);
  return std::vector<double>(twice.begin() + static_cast<long>(wave.size()), twice.end());
}

}  // namespace content
