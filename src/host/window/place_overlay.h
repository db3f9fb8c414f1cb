// The show's place, its time and scene, in a corner over the picture: for
// about two seconds after a seek and after a pause, and all through the
// pause. The window draws it over the scaled picture, never into the
// picture itself, so screenshots, recordings and the frame log's picture
// hash never hold it.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "host/picture/picture_geometry.h"

namespace host {

struct ShowPlace {
  double seconds = 0.0;  // of the show
  int scene = 0;         // 1 to SceneCount; 0 outside the scenes
};

// "13 pearl in three rings", then on a line of its own the time ("1:24.48"),
// with "  paused" after it while paused; outside the scenes only the time.
// Reuses the string's storage.
void FormatPlaceText(const ShowPlace& place, bool paused, std::string& text);

// When the place shows, and what it says.
class PlaceOverlay {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration ShownFor = std::chrono::seconds(2);

  // A seek: the place shows for ShownFor from the next frame presented, the
  // first at the new place.
  void Seeked() { fromNextFrame_ = true; }
  // A pause shows the place until the show goes on, and for ShownFor after.
  void SetPaused(bool paused, Clock::time_point now);
  // The text over the frame presented at `now` at `place`; empty while the
  // place does not show.
  void TextFor(Clock::time_point now, const ShowPlace& place, std::string& text);

 private:
  bool paused_ = false;
  bool fromNextFrame_ = false;
  Clock::time_point shownUntil_{};
};

// Where `text` goes over a picture at `picture` (window pixels): a box in
// its top left corner, and the rectangles of the glyphs on it, both scaled
// with the picture.
void LayOutPlaceText(std::string_view text, const PictureRect& picture, PictureRect& box,
                     std::vector<PictureRect>& glyphs);

}  // namespace host
