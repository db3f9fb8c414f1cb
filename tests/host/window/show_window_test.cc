// The window on SDL's off-screen driver, which has no graphics card: the
// software renderer draws into the window's surface, where the test reads
// what a present left there.
#include "host/window/show_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace host {
namespace {

class WindowDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    std::string error;
    window_ = ShowWindow::Open(WindowSettings{}, error);
    ASSERT_NE(window_, nullptr) << error;
    for (size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = static_cast<uint8_t>(i * 7 + i / 320);
    for (int c = 0; c < 256; ++c) {  // every colour its own
      palette_[3 * c] = static_cast<uint8_t>(c & 63);
      palette_[3 * c + 1] = static_cast<uint8_t>(c >> 2);
      palette_[3 * c + 2] = static_cast<uint8_t>((c * 5) & 63);
    }
  }
  void TearDown() override {
    window_.reset();
    SDL_Quit();
  }
  // Uploads the picture and presents it; returns the window's surface.
  std::vector<uint8_t> Show() {
    window_->Upload(pixels_.data(), 320, 200, palette_.data());
    window_->Present({});
    return Surface();
  }
  std::vector<uint8_t> Surface() const {
    SDL_Surface* surface = SDL_GetWindowSurface(window_->Handle());
    if (surface == nullptr) return {};
    const auto* bytes = static_cast<const uint8_t*>(surface->pixels);
    return std::vector<uint8_t>(bytes, bytes + static_cast<size_t>(surface->pitch) * surface->h);
  }
  void Scribble() const {
    SDL_Surface* surface = SDL_GetWindowSurface(window_->Handle());
    std::memset(surface->pixels, 0x55, static_cast<size_t>(surface->pitch) * surface->h);
  }

  std::unique_ptr<ShowWindow> window_;
  std::vector<uint8_t> pixels_ = std::vector<uint8_t>(320 * 200);
  std::vector<uint8_t> palette_ = std::vector<uint8_t>(768);
};

TEST_F(WindowDrawingTest, WithoutAGraphicsCardTheSoftwareRendererDraws) {
  SDL_RendererInfo info{};
  ASSERT_EQ(SDL_GetRendererInfo(SDL_GetRenderer(window_->Handle()), &info), 0);
  EXPECT_STREQ(info.name, "software");
  const std::vector<uint8_t> shown = Show();
  ASSERT_FALSE(shown.empty());
  EXPECT_NE(std::count(shown.begin(), shown.end(), 0), static_cast<std::ptrdiff_t>(shown.size()));
}

// An unchanged picture in an unchanged window is not drawn again (what was
// scribbled over the surface stays), until the window asks for a redraw.
TEST_F(WindowDrawingTest, TheSamePictureIsNotDrawnAgainUntilTheWindowAsksForIt) {
  const std::vector<uint8_t> first = Show();
  Scribble();
  const std::vector<uint8_t> scribbled = Surface();
  EXPECT_TRUE(Show() == scribbled);
  window_->Redraw();
  window_->Present({});
  EXPECT_TRUE(Surface() == first);
}

// Any change of the picture shows: one colour of the palette, or the very
// last pixel, each alone.
TEST_F(WindowDrawingTest, APictureThatChangedInOnePlaceIsDrawnAgain) {
  struct Change {
    const char* name;
    void (*apply)(std::vector<uint8_t>& pixels, std::vector<uint8_t>& palette);
  };
  const Change changes[] = {
      {"palette colour",
       [](std::vector<uint8_t>&, std::vector<uint8_t>& palette) {
         palette[3 * 7] ^= 0x20;  // colour 7 is at pixel 1
       }},
      {"last pixel", [](std::vector<uint8_t>& pixels, std::vector<uint8_t>&) { pixels.back() ^= 0x80; }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    const std::vector<uint8_t> before = Show();
    Scribble();
    change.apply(pixels_, palette_);
    const std::vector<uint8_t> after = Show();
    EXPECT_TRUE(after != before);
    EXPECT_LT(std::count(after.begin(), after.end(), 0x55), static_cast<std::ptrdiff_t>(after.size() / 2))
        << "the scribble stayed";
  }
}

// A seek shows the show's place at the next present, a pause at once (no
// present comes while paused), over the picture's top left corner only.
TEST_F(WindowDrawingTest, ASeekOrAPauseDrawsThePlaceInThePicturesTopLeftCorner) {
  struct Trigger {
    const char* name;
    void (*apply)(ShowWindow& window, const ShowPlace& place);
  };
  const Trigger triggers[] = {
      {"seek",
       [](ShowWindow& window, const ShowPlace& place) {
         window.ShowPlaceAfterSeek();
         window.Present(place);
       }},
      {"pause", [](ShowWindow& window, const ShowPlace&) { window.ShowPaused(true); }},
  };
  const ShowPlace place{88.4, 13};
  for (const Trigger& trigger : triggers) {
    SCOPED_TRACE(trigger.name);
    std::string error;
    window_ = ShowWindow::Open(WindowSettings{}, error);  // one whose place has not shown
    ASSERT_NE(window_, nullptr) << error;
    const std::vector<uint8_t> plain = Show();
    window_->Present(place);
    ASSERT_TRUE(Surface() == plain);
    trigger.apply(*window_, place);
    const std::vector<uint8_t> placed = Surface();
    SDL_Surface* surface = SDL_GetWindowSurface(window_->Handle());
    const PictureRect picture = FitFourByThree(surface->w, surface->h);
    const int bytesPerPixel = surface->format->BytesPerPixel;
    int changed = 0;
    for (int y = 0; y < surface->h; ++y)
      for (int x = 0; x < surface->w; ++x) {
        const size_t at = static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(x * bytesPerPixel);
        if (std::memcmp(&plain[at], &placed[at], static_cast<size_t>(bytesPerPixel)) == 0) continue;
        ++changed;
        EXPECT_TRUE(x >= picture.x && x < picture.x + picture.width / 2 && y >= picture.y &&
                    y < picture.y + picture.height / 2)
            << x << "," << y;
      }
    EXPECT_GT(changed, 1000);
  }
}

}  // namespace
}  // namespace host
