#include "host/show_length.h"

#include <cmath>
#include <cstdio>

#include "host/song_cues.h"
#include "show/scene_status.h"

namespace host {

namespace {

long long Hundredths(double seconds) { return std::llround(seconds * 100.0); }

}  // namespace

std::string ClockText(double seconds) {
  const long long hundredths = Hundredths(seconds);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
  return text;
}

std::optional<double> ShowLength(const std::vector<double>& sceneStarts) {
  constexpr size_t EndOfTheShow = SceneCount + 1;
  if (sceneStarts.size() <= EndOfTheShow) return std::nullopt;
  return sceneStarts[EndOfTheShow];
}

std::string StartPastTheEnd(double start, const std::string& songFile) {
  const std::optional<double> length = ShowLength(SceneStartsOfTheSong(songFile));
  // In hundredths, as the line tells the length: a start of that length is past it.
  if (!length || Hundredths(start) < Hundredths(*length)) return "";
  char line[128];
  std::snprintf(line, sizeof line, "--start %.10g is past the end of the show (%s)", start, ClockText(*length).c_str());
  return line;
}

}  // namespace host
