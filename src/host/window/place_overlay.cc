#include "host/window/place_overlay.h"

#include <algorithm>

#include "host/window/overlay_font.h"
#include "show/scene_list.h"
#include "show/scene_names.h"

namespace host {
namespace {

// Font pixels 2 window pixels square in a picture of 512 rows, 3 from 768
// on; 1 in a small window.
constexpr int PictureRowsPerScale = 256;
constexpr int LargestScale = 3;
// Around the text inside the box, and between the box and the picture's
// edges, in font pixels.
constexpr int Padding = 3;
constexpr int Margin = 4;

}  // namespace

void FormatPlaceText(const ShowPlace& place, bool paused, std::string& text) {
  text.clear();
  const std::string_view name = SceneName(place.scene);
  if (!name.empty()) text.append(std::to_string(place.scene)).append(" ").append(name).append("\n");
  text.append(ClockText(place.seconds));
  if (paused) text.append("  paused");
}

void PlaceOverlay::SetPaused(bool paused, Clock::time_point now) {
  if (!paused && paused_) shownUntil_ = now + ShownFor;
  paused_ = paused;
}

void PlaceOverlay::TextFor(Clock::time_point now, const ShowPlace& place, std::string& text) {
  if (fromNextFrame_) {
    shownUntil_ = now + ShownFor;
    fromNextFrame_ = false;
  }
  if (paused_ || now < shownUntil_) {
    FormatPlaceText(place, paused_, text);
  } else {
    text.clear();
  }
}

void LayOutPlaceText(std::string_view text, const PictureRect& picture, PictureRect& box,
                     std::vector<PictureRect>& glyphs) {
  const int scale = std::clamp(picture.height / PictureRowsPerScale, 1, LargestScale);
  const PictureSize size = TextSize(text, scale);
  box = {picture.x + Margin * scale, picture.y + Margin * scale, size.width + 2 * Padding * scale,
         size.height + 2 * Padding * scale};
  glyphs.clear();
  AppendTextRects(text, box.x + Padding * scale, box.y + Padding * scale, scale, glyphs);
}

}  // namespace host
