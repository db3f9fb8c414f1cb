/*
 * Turns the song's sync cues into scene start times and prints them as a table. SceneStarts builds
 * a vector indexed by scene number, and the lookups go through StartOf, so a time the song lacks
 * travels as an empty optional and ends as a dash.
 */
#include "show/scene_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "show/scene_names.h"
#include "show/sync_commands.h"

namespace {

std::optional<double> StartOf(const std::vector<double>& starts, int scene) {
  // A negative number converts to a huge index and fails the range test too.
  const auto at = static_cast<size_t>(scene);
  if (at >= starts.size()) return std::nullopt;
  return starts[at];
}

std::string ClockOrDash(std::optional<double> seconds) { return seconds ? ClockText(*seconds) : "-"; }

// A scene lasts until the next one starts; the last one until the show
// ends, whose time `starts` holds where a scene after it would start.
std::string SceneLine(const std::vector<double>& starts, int scene) {
  const std::optional<double> start = StartOf(starts, scene);
  const std::optional<double> next = StartOf(starts, scene + 1);
  const std::optional<double> length = start && next ? std::optional(*next - *start) : std::nullopt;
  const std::string_view name = SceneName(scene);
  char line[96];
  // The precision bounds the name, since a string_view need not end in a null.
  std::snprintf(line, sizeof line, "%5d  %7s  %7s  %.*s\n", scene, ClockOrDash(start).c_str(),
                ClockOrDash(length).c_str(), static_cast<int>(name.size()), name.data());
  return line;
}

}  // namespace

std::vector<double> SceneStarts(const std::vector<kit::SyncCue>& cues) {
  // Index 0 is a placeholder and index 1 is scene 1, so the first scene command lands at index 2.
  std::vector<double> starts{0.0, 0.0};
  for (const kit::SyncCue& cue : cues) {
    if (cue.command == NextScene) starts.push_back(cue.seconds);
  }
  return starts;
}

std::optional<double> ShowLength(const std::vector<double>& starts) { return StartOf(starts, SceneCount + 1); }

std::string ClockText(double seconds) {
  // Rounding before splitting lets carries through: 59.996 becomes 6000 hundredths and prints
  // 1:00.00, not 0:60.00. Negative times count as zero.
  const long long hundredths = std::llround(std::max(seconds, 0.0) * 100.0);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", hundredths / 6000, hundredths / 100 % 60, hundredths % 100);
  return text;
}

std::string SceneListText(const std::vector<double>& starts) {
  std::string text = "scene    start   length  name\n";
  for (int scene = 1; scene <= SceneCount; ++scene) text += SceneLine(starts, scene);
  char end[48];
  std::snprintf(end, sizeof end, "  end  %7s\n", ClockOrDash(ShowLength(starts)).c_str());
  return text + end;
}
