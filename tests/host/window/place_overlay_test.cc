/*
 * Checks the wording of the show's place, the moments at which it shows over the frames, and the
 * layout of its box. Wording and layout are tested through plain function calls; timing goes
 * through a PlaceOverlay that is handed its time points, so ten minutes of pause take no real
 * time. For the timing table, ShownOver plays a list of steps and Expected reads the wanted
 * answers out of the same list, so that the two can be compared whole.
 */
#include "host/window/place_overlay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/window/overlay_font.h"
#include "show/scene_status.h"

namespace host {
namespace {

using Clock = PlaceOverlay::Clock;
using std::chrono::milliseconds;

std::string PlaceText(const ShowPlace& place, bool paused) {
  std::string text;
  FormatPlaceText(place, paused, text);
  return text;
}

// Scene 0 drops the first line altogether, newline included. 88.414 s is one minute and 28.414 s,
// so it reads 1:28.41, with the pause mark two spaces behind it.
TEST(PlaceTextTest, TheScenesNumberAndNameThenTheTime) {
  const struct {
    ShowPlace place;
    bool paused;
    const char* text;
  } cases[] = {
      {{0.0, 1}, false, "1 knot in flight\n0:00.00"}, {{88.414, 13}, true, "13 pearl in three rings\n1:28.41  paused"},
      {{161.0, 18}, false, "18 end card\n2:41.00"},   {{0.004, 0}, false, "0:00.00"},  // start-up: no scene
      {{75.0, 0}, true, "1:15.00  paused"},
  };
  for (const auto& c : cases) EXPECT_EQ(PlaceText(c.place, c.paused), c.text);
}

// Whatever it says, the window's font can draw it.
TEST(PlaceTextTest, EveryCharacterOfEveryScenesTextHasAGlyph) {
  // Both ends count: 0 is the text without a scene, SceneCount the last scene. The time is
  // 59:59.99, so two-digit minutes are drawn too. The line break is let through below because it
  // has no glyph of its own.
  for (int scene = 0; scene <= SceneCount; ++scene) {
    for (const bool paused : {false, true}) {
      for (const char c : PlaceText({3599.99, scene}, paused)) {
        EXPECT_TRUE(c == '\n' || HasGlyph(c)) << "scene " << scene << ": '" << c << "'";
      }
    }
  }
}

// What the overlay says over frames presented at these moments, from an
// arbitrary start: a step happens at `at` milliseconds, then the frame.
struct Step {
  // Counted from the start of the case, not from the step before. Steps at the same moment run in
  // list order.
  int at;
  enum { Frame, Seek, Pause, GoOn } what;
  bool shown = false;  // for a frame: whether the place shows over it
};

// Gives one entry per Frame step, from a single overlay that keeps its state through the list. An
// empty text means nothing shows; the string is reused, so TextFor has to empty it, or the text of
// an earlier frame would count as shown.
std::vector<bool> ShownOver(const std::vector<Step>& steps) {
  const Clock::time_point start = Clock::now();
  PlaceOverlay overlay;
  std::vector<bool> shown;
  std::string text;
  for (const Step& step : steps) {
    const Clock::time_point now = start + milliseconds(step.at);
    switch (step.what) {
      // A seek is told without a time, so its two seconds can only be counted from the next
      // TextFor.
      case Step::Seek: overlay.Seeked(); break;
      case Step::Pause: overlay.SetPaused(true, now); break;
      case Step::GoOn: overlay.SetPaused(false, now); break;
      case Step::Frame:
        overlay.TextFor(now, {1.0, 2}, text);
        shown.push_back(!text.empty());
        break;
    }
  }
  return shown;
}

// Keeps the order and number of the Frame steps, as ShownOver does; the other steps' `shown` is
// not looked at.
std::vector<bool> Expected(const std::vector<Step>& steps) {
  std::vector<bool> shown;
  for (const Step& step : steps) {
    if (step.what == Step::Frame) shown.push_back(step.shown);
  }
  return shown;
}

// The end of the two seconds is exclusive: with the first frame after a seek at 700, the place
// still shows at 2650 and is gone at 2700. After a pause they run from going on, here from 600000
// to just before 602000.
TEST(PlaceOverlayTest, ShowsForTwoSecondsFromTheFirstFrameAfterASeekAndAllThroughAPause) {
  const struct {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"nothing asked", {{0, Step::Frame, false}, {5000, Step::Frame, false}}},
      // The seek's frames come later (a fast-forward): the two seconds start there.
      {"a seek",
       {{0, Step::Seek},
        {700, Step::Frame, true},
        {2650, Step::Frame, true},
        {2700, Step::Frame, false},
        {9000, Step::Frame, false}}},
      {"a pause, however long",
       {{0, Step::Frame, false},
        {10, Step::Pause},
        {10, Step::Frame, true},
        {600000, Step::Frame, true},
        {600000, Step::GoOn},
        {601999, Step::Frame, true},
        {602000, Step::Frame, false}}},
      {"a seek while paused",
       {{0, Step::Pause},
        {1000, Step::GoOn},
        {1000, Step::Seek},
        {1500, Step::Frame, true},
        {3400, Step::Frame, true},
        {3500, Step::Frame, false}}},
      {"going on unpaused changes nothing", {{0, Step::GoOn}, {1, Step::Frame, false}}},
  };
  // In "a seek while paused" going on at 1000 alone would end the showing at 3000; the seek's
  // first frame at 1500 moves the end to 3500, which the frame at 3400 proves.
  for (const auto& c : cases) EXPECT_EQ(ShownOver(c.steps), Expected(c.steps)) << c.name;
}

TEST(PlaceOverlayTest, SaysPausedOnlyWhilePaused) {
  const Clock::time_point now = Clock::now();
  PlaceOverlay overlay;
  std::string text;
  overlay.SetPaused(true, now);
  overlay.TextFor(now, {5.0, 3}, text);
  EXPECT_EQ(text, "3 emblem over water\n0:05.00  paused");
  // Going on leaves the place up for its two seconds, so the second text is not empty but must
  // have lost the mark at once.
  overlay.SetPaused(false, now);
  overlay.TextFor(now, {5.0, 3}, text);
  EXPECT_EQ(text, "3 emblem over water\n0:05.00");
}

// In the picture's top left corner, whole, on every size of window, and
// from 640x480 on no larger than that corner's quarter of the picture.
TEST(PlaceOverlayTest, TheBoxFitsInThePicturesTopLeftCorner) {
  std::string longest;
  FormatPlaceText({599.99, 14}, true, longest);  // "14 pearls on the sea floor"
  // The last two pictures do not begin at the window's corner, so a box measured from (0, 0)
  // instead of the picture's own corner fails there.
  for (const PictureRect picture :
       {PictureRect{0, 0, 320, 240}, PictureRect{0, 0, 640, 480}, PictureRect{0, 0, 1024, 768},
        PictureRect{240, 0, 1440, 1080}, PictureRect{0, 60, 3840, 2880}}) {
    SCOPED_TRACE(std::to_string(picture.width) + "x" + std::to_string(picture.height));
    PictureRect box;
    std::vector<PictureRect> glyphs;
    LayOutPlaceText(longest, picture, box, glyphs);
    EXPECT_GT(box.x, picture.x);
    EXPECT_GT(box.y, picture.y);
    // At 320x240 the box may take the full width of 320 but still only 120 of the height.
    const bool small = picture.width < 640;
    EXPECT_LE(box.x + box.width, picture.x + picture.width / (small ? 1 : 2));
    EXPECT_LE(box.y + box.height, picture.y + picture.height / 2);
    ASSERT_FALSE(glyphs.empty());
    // The strict comparisons keep at least one pixel of the box around the text on all four sides.
    for (const PictureRect& glyph : glyphs) {
      EXPECT_GT(glyph.x, box.x);
      EXPECT_GT(glyph.y, box.y);
      EXPECT_LT(glyph.x + glyph.width, box.x + box.width);
      EXPECT_LT(glyph.y + glyph.height, box.y + box.height);
    }
  }
}

}  // namespace
}  // namespace host
