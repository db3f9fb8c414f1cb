// The song's drum sounds as waves at DrumRate, synthesized from sine sweeps
// and filtered noise with exponential decays.
#pragma once

#include <vector>

namespace content {

std::vector<double> KickWave();
std::vector<double> SnareWave();
std::vector<double> HatWave(double decaySeconds, double lengthSeconds);
std::vector<double> CrashWave();
std::vector<double> TomWave();
// Bright noise for rising sweeps; loops seamlessly over its whole length.
std::vector<double> RiserNoiseLoop();

}  // namespace content
