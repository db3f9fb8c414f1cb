// The window the real-time show appears in (SDL2): the scan-out at 4:3,
// letterboxed in a window of any shape, scaled by the shared picture scaler
// to the window's own pixels and drawn 1:1.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/picture/picture_geometry.h"
#include "host/picture/picture_scaler.h"
#include "host/window/place_overlay.h"

namespace host {

// How the window opens.
struct WindowSettings {
  Scaling scaling = Scaling::Sharp;
  std::optional<PictureSize> size;  // unset: the largest 4:3 in 80% of the desktop
  bool fullscreen = false;
};

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};
using WindowHandle = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererHandle = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TextureHandle = std::unique_ptr<SDL_Texture, SdlDeleter>;

class ShowWindow {
 public:
  // Opens the window; SDL's video subsystem must be initialised. Returns
  // null with `error` set when SDL refuses.
  static std::unique_ptr<ShowWindow> Open(const WindowSettings& settings, std::string& error);

  // Scales an indexed picture with the DAC palette (6-bit values) into the
  // picture texture, at the size the picture has in the window now; nothing
  // when that texture already holds this picture at this size.
  void Upload(const uint8_t* pixels, int width, int height, const uint8_t* dacPalette);
  // Draws the uploaded picture, letterboxed, with the show's place over it
  // while that shows (see PlaceOverlay), and presents it (never waiting for
  // the display's refresh); nothing when neither the picture, the window's
  // size nor the text over the picture has changed since the last present.
  void Present(const ShowPlace& place);
  // The next present draws again (the window was exposed, shown, resized).
  void Redraw();

  // Fullscreen on the window's display and back to the window it was. Where
  // no window manager would do it, the window itself becomes borderless and
  // as large as the display.
  void ToggleFullscreen();
  // The title says whether the show is paused, and the place of the last
  // present shows over the picture at once, until the show goes on and for
  // a while after.
  void ShowPaused(bool paused);
  // A seek: the place shows over the picture for a while from the next present.
  void ShowPlaceAfterSeek() { placeOverlay_.Seeked(); }
  // Hides the mouse cursor while it is over the picture (window coordinates).
  void TrackMouse(int x, int y);
  // The refresh rate of the display the window is on; 60 when unknown.
  int RefreshRate() const;
  // The SDL window, for reading back what it shows.
  SDL_Window* Handle() const { return window_.get(); }

 private:
  ShowWindow(Scaling scaling, WindowHandle window, RendererHandle renderer);
  bool EnsurePictureTexture(const PictureSize& size);
  void DrawPlace(const PictureRect& picture);
  // Whether the texture was made from this picture and palette.
  bool Shows(const uint8_t* pixels, int width, int height, const uint8_t* dacPalette) const;

  Scaling scaling_;
  WindowHandle window_;
  RendererHandle renderer_;
  TextureHandle picture_;
  PictureSize pictureSize_;
  int maxTextureSide_ = 0;
  bool cursorShown_ = true;
  bool ownFullscreen_ = false;
  PictureRect windowed_;  // where the window was before its own fullscreen
  PictureScaler scaler_;
  uint32_t colours_[256] = {};
  // The picture in the texture, as indices and DAC palette.
  std::vector<uint8_t> shownPixels_;
  uint8_t shownPalette_[768] = {};
  PictureSize shownSize_;
  bool drawn_ = false;  // the last present drew the texture as it is now
  PictureSize presentedOutput_;
  PlaceOverlay placeOverlay_;
  ShowPlace place_;        // of the last present
  std::string placeText_;  // over the last present; empty: none
  std::string nextPlaceText_;
  std::vector<PictureRect> placeGlyphs_;
  std::vector<SDL_Rect> placeRects_;
};

}  // namespace host
