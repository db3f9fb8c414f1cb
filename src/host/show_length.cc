#include "host/show_length.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "show/scene_list.h"

namespace host {

std::string StartPastTheEnd(double start, const std::vector<double>& sceneStarts) {
  const std::optional<double> length = ShowLength(sceneStarts);
  // In hundredths, as the line tells the length: a start of that length is past it.
  const auto hundredths = [](double seconds) { return std::llround(seconds * 100.0); };
  if (!length || hundredths(start) < hundredths(*length)) return "";
  char line[128];
  std::snprintf(line, sizeof line, "--start %.10g is past the end of the show (%s)", start, ClockText(*length).c_str());
  return line;
}

}  // namespace host
