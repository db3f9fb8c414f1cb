/*
 * Turns 8-bit pictures with a DAC palette into an SDL window's contents. Upload looks each pixel
 * up in the converted palette and writes it to a streaming texture, which stays until the next
 * Upload. Present draws that texture into the rectangle FitFourByThree gives, either directly or
 * through an enlarged copy that PrescaledPicture makes on the renderer. Before the first Upload
 * there is no texture and Present shows plain black. A texture or target that cannot be made ends
 * in a simpler picture or a black one, not in an error.
 */
#include "host/show_window.h"

#include <cstdlib>
#include <cstring>

namespace host {
namespace {

constexpr int FallbackRefreshRate = 60;

// ARGB8888 for one DAC entry, the components expanded by (v << 2) | (v >> 4).
uint32_t ColourOf(const uint8_t* rgb) {
  uint32_t colour = 0xFF000000u;
  for (int i = 0; i < 3; ++i) {
    const uint32_t v = rgb[i] & 0x3F;
    // The shift runs 16, 8, 0, so the first byte lands in red and the last in blue. Filling the
    // low bits from the top ones makes the range reach its end: 63 gives 252 | 3 = 255, 32 gives
    // 128 | 2 = 130, and 0 stays 0.
    colour |= ((v << 2) | (v >> 4)) << (16 - 8 * i);
  }
  return colour;
}

}  // namespace

// Only the exact word "nearest" selects Nearest. An unset variable or any other text, "Nearest"
// included, gives Sharp.
Scaling ScalingFromEnvironment() {
  const char* value = std::getenv("SHOW_SCALING");
  return value != nullptr && std::strcmp(value, "nearest") == 0 ? Scaling::Nearest : Scaling::Sharp;
}

std::unique_ptr<ShowWindow> ShowWindow::Open(Scaling scaling, std::string& error) {
  SDL_DisplayMode desktop{};
  // Kept when the desktop's mode cannot be read.
  PictureSize size{1024, 768};
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) size = DefaultWindowSize(desktop.w, desktop.h);
  WindowHandle window(SDL_CreateWindow("show", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       size.width, size.height,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  // No SDL_RENDERER_PRESENTVSYNC: the host times its refreshes itself and a
  // present must never hold back the show's frame loop.
  RendererHandle renderer(SDL_CreateRenderer(window.get(), -1, 0));
  if (!renderer) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<ShowWindow> result(
      new ShowWindow(scaling, std::move(window), std::move(renderer)));
  return result;
}

ShowWindow::ShowWindow(Scaling scaling, WindowHandle window, RendererHandle renderer)
    : scaling_(scaling), window_(std::move(window)), renderer_(std::move(renderer)) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    // The smaller side limits both directions, so one number is enough for PrescaleFactors.
    maxTextureSide_ = info.max_texture_width < info.max_texture_height ? info.max_texture_width
                                                                       : info.max_texture_height;
  }
  // Covers a failed query as well as a renderer that reports 0 for its limits.
  if (maxTextureSide_ <= 0) maxTextureSide_ = 4096;
  targetsSupported_ = SDL_RenderTargetSupported(renderer_.get()) == SDL_TRUE;
  // Puts black on screen until the first picture is presented.
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderPresent(renderer_.get());
}

bool ShowWindow::EnsurePictureTexture(int width, int height) {
  if (picture_ && pictureSize_ == PictureSize{width, height}) return true;
  picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                   SDL_TEXTUREACCESS_STREAMING, width, height));
  // The handle is empty now, so Present draws no picture and the next Upload tries again, whatever
  // pictureSize_ still says.
  if (!picture_) return false;
  SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeNearest);
  pictureSize_ = {width, height};
  // The enlarged copy was sized for the old picture; PrescaledPicture makes a new one when it is
  // next needed.
  prescaled_.reset();
  return true;
}

// `pixels` holds width * height bytes without padding between rows, `dacPalette` 256 entries of
// three bytes. When the texture cannot be locked, its earlier picture stays.
void ShowWindow::Upload(const uint8_t* pixels, int width, int height, const uint8_t* dacPalette) {
  if (!EnsurePictureTexture(width, height)) return;
  for (int i = 0; i < 256; ++i) colours_[i] = ColourOf(dacPalette + 3 * i);
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture_.get(), nullptr, &locked, &pitch) != 0) return;
  for (int y = 0; y < height; ++y) {
    // The pitch counts bytes and may be larger than width * 4, so the row is found in bytes before
    // the cast to words.
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked) + pitch * y);
    const uint8_t* source = pixels + width * y;
    for (int x = 0; x < width; ++x) row[x] = colours_[source[x]];
  }
  SDL_UnlockTexture(picture_.get());
}

// The picture enlarged by whole factors with nearest neighbour into a
// texture the linear stage then shrinks to the picture on screen.
SDL_Texture* ShowWindow::PrescaledPicture(const PictureRect& onScreen) {
  const PictureSize factors = PrescaleFactors(pictureSize_.width, pictureSize_.height,
                                              onScreen.width, onScreen.height, maxTextureSide_);
  // With factors 4 and 5, for example, a 320x200 picture becomes 1280x1000.
  const PictureSize size{pictureSize_.width * factors.width, pictureSize_.height * factors.height};
  if (!prescaled_ || !(prescaledSize_ == size)) {
    prescaled_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, size.width, size.height));
    if (!prescaled_) return nullptr;
    // Only the last step to the screen is smoothed; the enlarging copy below uses the nearest mode
    // of picture_.
    SDL_SetTextureScaleMode(prescaled_.get(), SDL_ScaleModeLinear);
    prescaledSize_ = size;
  }
  if (SDL_SetRenderTarget(renderer_.get(), prescaled_.get()) != 0) return nullptr;
  SDL_RenderCopy(renderer_.get(), picture_.get(), nullptr, nullptr);
  // Without this, the rest of Present would draw into the texture instead of the window.
  SDL_SetRenderTarget(renderer_.get(), nullptr);
  return prescaled_.get();
}

void ShowWindow::Present() {
  SDL_Renderer* renderer = renderer_.get();
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  int outputWidth = 0, outputHeight = 0;
  // Measured in pixels, which on a high-DPI display can be more than the window's size in screen
  // coordinates.
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  const PictureRect rect = FitFourByThree(outputWidth, outputHeight);
  if (picture_ && rect.width > 0 && rect.height > 0) {
    SDL_Texture* source = picture_.get();
    if (scaling_ == Scaling::Sharp && targetsSupported_) {
      // When there is no enlarged copy, the picture itself is drawn with nearest neighbour.
      if (SDL_Texture* prescaled = PrescaledPicture(rect)) source = prescaled;
    }
    const SDL_Rect target{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderCopy(renderer, source, nullptr, &target);
  }
  SDL_RenderPresent(renderer);
}

void ShowWindow::ToggleFullscreen() {
  // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test also recognises the mode set
  // below. Asking the window avoids a flag that could disagree with it.
  const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void ShowWindow::TrackMouse(int x, int y) {
  int width = 0, height = 0;
  // Mouse positions come in window coordinates, so the rectangle is fitted to the window's size
  // here and not to the output size Present uses.
  SDL_GetWindowSize(window_.get(), &width, &height);
  const PictureRect rect = FitFourByThree(width, height);
  const bool over = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
  // The cursor is to be shown exactly when it is off the picture. If that is already so, nothing
  // is done, so SDL is called only when the mouse crosses the picture's edge.
  if (over == !cursorShown_) return;
  SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
  cursorShown_ = !over;
}

int ShowWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_.get());
  // SDL reports a rate of 0 when it does not know it, which would be useless as a divisor.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  return FallbackRefreshRate;
}

}  // namespace host
