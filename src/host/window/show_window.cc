#include "host/window/show_window.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "host/window/window_manager.h"

namespace host {
namespace {

constexpr int FallbackRefreshRate = 60;
constexpr char WindowTitle[] = "Tideglass";
constexpr char PausedWindowTitle[] = "Tideglass (paused)";
constexpr unsigned GlRendererName = 0x1F01;  // GL_RENDERER

// A graphics card shows itself as a DRM device (or, with NVIDIA's own
// driver, as /dev/nvidia0); without one every OpenGL is drawn by the CPU.
bool HasGraphicsDevice() {
  std::error_code code;
  if (std::filesystem::exists("/dev/nvidia0", code)) return true;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", code)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("card") || name.starts_with("renderD")) return true;
  }
  return false;
}

// Mesa draws OpenGL on the CPU when it finds no card it can use (a virtual
// X server, a virtual machine); its renderer string says so.
bool DrawsOpenGlOnTheCpu(SDL_Renderer* renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) {
    return false;
  }
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const auto* name = getString != nullptr ? reinterpret_cast<const char*>(getString(GlRendererName)) : nullptr;
  if (name == nullptr) return false;
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
    if (std::strstr(name, software) != nullptr) return true;
  }
  return false;
}

// SDL's software renderer straight into the window's own surface (X shared
// memory): without framebuffer acceleration SDL would put that surface into
// an OpenGL texture again.
SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// A card draws through SDL's accelerated renderer. Without one, SDL's
// software renderer costs the least: the picture is scaled on the CPU
// either way, and OpenGL on the CPU only adds copies and threads (and its
// library's memory, which is why it is not even loaded without a device).
// SDL_RENDER_DRIVER in the environment still has the last word.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr) {
    if (!HasGraphicsDevice()) {
      if (SDL_Renderer* software = CreateSoftwareRenderer(window)) return software;
    }
    if (SDL_Renderer* accelerated = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED)) {
      if (!DrawsOpenGlOnTheCpu(accelerated)) return accelerated;
      SDL_DestroyRenderer(accelerated);
      if (SDL_Renderer* software = CreateSoftwareRenderer(window)) return software;
    }
  }
  return SDL_CreateRenderer(window, -1, 0);
}

}  // namespace

std::unique_ptr<ShowWindow> ShowWindow::Open(const WindowSettings& settings, std::string& error) {
  SDL_DisplayMode desktop{};
  PictureSize size{1024, 768};
  if (settings.size) {
    size = *settings.size;
  } else if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    size = DefaultWindowSize(desktop.w, desktop.h);
  }
  WindowHandle window(SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width,
                                       size.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window) {
    error = std::string("cannot open the window: ") + SDL_GetError();
    return nullptr;
  }
  // No SDL_RENDERER_PRESENTVSYNC: the host times its refreshes itself and a
  // present must never hold back the show's frame loop.
  RendererHandle renderer(CreateRenderer(window.get()));
  if (!renderer) {
    error = std::string("cannot draw into the window: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<ShowWindow> result(new ShowWindow(settings.scaling, std::move(window), std::move(renderer)));
  // Fullscreen as F11 makes it, with a window manager or without.
  if (settings.fullscreen) result->ToggleFullscreen();
  return result;
}

ShowWindow::ShowWindow(Scaling scaling, WindowHandle window, RendererHandle renderer)
    : scaling_(scaling), window_(std::move(window)), renderer_(std::move(renderer)) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    maxTextureSide_ =
        info.max_texture_width < info.max_texture_height ? info.max_texture_width : info.max_texture_height;
  }
  if (maxTextureSide_ <= 0) maxTextureSide_ = 4096;
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderPresent(renderer_.get());
}

bool ShowWindow::EnsurePictureTexture(const PictureSize& size) {
  if (picture_ && pictureSize_ == size) return true;
  picture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.width,
                                   size.height));
  if (!picture_) return false;
  // Drawn 1:1; only a picture beyond the largest texture is stretched.
  SDL_SetTextureScaleMode(picture_.get(), SDL_ScaleModeLinear);
  pictureSize_ = size;
  return true;
}

bool ShowWindow::Shows(const uint8_t* pixels, int width, int height, const uint8_t* dacPalette) const {
  const size_t bytes = static_cast<size_t>(width) * height;
  return shownSize_ == PictureSize{width, height} && std::memcmp(shownPixels_.data(), pixels, bytes) == 0 &&
         std::memcmp(shownPalette_, dacPalette, sizeof shownPalette_) == 0;
}

void ShowWindow::Upload(const uint8_t* pixels, int width, int height, const uint8_t* dacPalette) {
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
  const PictureRect onScreen = FitFourByThree(outputWidth, outputHeight);
  const PictureRect texture =
      FitFourByThree(std::min(onScreen.width, maxTextureSide_), std::min(onScreen.height, maxTextureSide_));
  if (texture.width <= 0 || texture.height <= 0) return;
  const PictureSize textureSize{texture.width, texture.height};
  if (picture_ && pictureSize_ == textureSize && Shows(pixels, width, height, dacPalette)) return;
  if (!EnsurePictureTexture(textureSize)) return;
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(picture_.get(), nullptr, &locked, &pitch) != 0) return;
  PackDacPalette(dacPalette, colours_);
  scaler_.Configure(width, height, texture.width, texture.height, scaling_);
  scaler_.Scale(pixels, colours_, static_cast<uint32_t*>(locked), pitch / static_cast<int>(sizeof(uint32_t)));
  SDL_UnlockTexture(picture_.get());
  const size_t bytes = static_cast<size_t>(width) * height;
  if (shownPixels_.size() < bytes) shownPixels_.resize(bytes);
  std::memcpy(shownPixels_.data(), pixels, bytes);
  std::memcpy(shownPalette_, dacPalette, sizeof shownPalette_);
  shownSize_ = {width, height};
  drawn_ = false;
}

void ShowWindow::Redraw() { drawn_ = false; }

void ShowWindow::Present(const ShowPlace& place) {
  SDL_Renderer* renderer = renderer_.get();
  int outputWidth = 0, outputHeight = 0;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  const PictureSize output{outputWidth, outputHeight};
  place_ = place;
  placeOverlay_.TextFor(std::chrono::steady_clock::now(), place_, nextPlaceText_);
  if (drawn_ && presentedOutput_ == output && nextPlaceText_ == placeText_) return;
  placeText_.swap(nextPlaceText_);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const PictureRect rect = FitFourByThree(outputWidth, outputHeight);
  if (picture_ && rect.width > 0 && rect.height > 0) {
    const SDL_Rect target{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderCopy(renderer, picture_.get(), nullptr, &target);
    if (!placeText_.empty()) DrawPlace(rect);
  }
  SDL_RenderPresent(renderer);
  drawn_ = true;
  presentedOutput_ = output;
}

// White text on a dark, translucent box.
void ShowWindow::DrawPlace(const PictureRect& picture) {
  constexpr uint8_t BoxAlpha = 160;
  PictureRect box;
  LayOutPlaceText(placeText_, picture, box, placeGlyphs_);
  placeRects_.clear();
  for (const PictureRect& glyph : placeGlyphs_) placeRects_.push_back({glyph.x, glyph.y, glyph.width, glyph.height});
  SDL_Renderer* renderer = renderer_.get();
  const SDL_Rect boxRect{box.x, box.y, box.width, box.height};
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, BoxAlpha);
  SDL_RenderFillRect(renderer, &boxRect);
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
  SDL_RenderFillRects(renderer, placeRects_.data(), static_cast<int>(placeRects_.size()));
}

void ShowWindow::ShowPaused(bool paused) {
  SDL_SetWindowTitle(window_.get(), paused ? PausedWindowTitle : WindowTitle);
  placeOverlay_.SetPaused(paused, std::chrono::steady_clock::now());
  // Nothing is presented while paused: the place shows now.
  if (paused) Present(place_);
}

void ShowWindow::ToggleFullscreen() {
  SDL_Window* window = window_.get();
  if (ownFullscreen_) {
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, windowed_.width, windowed_.height);
    SDL_SetWindowPosition(window, windowed_.x, windowed_.y);
    ownFullscreen_ = false;
    return;
  }
  if (!WindowManagerRuns(window)) {
    SDL_Rect display{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &display) != 0) return;
    SDL_GetWindowPosition(window, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window, &windowed_.width, &windowed_.height);
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, display.x, display.y);
    SDL_SetWindowSize(window, display.w, display.h);
    ownFullscreen_ = true;
    return;
  }
  const bool fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void ShowWindow::TrackMouse(int x, int y) {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_.get(), &width, &height);
  const PictureRect rect = FitFourByThree(width, height);
  const bool over = x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
  if (over == !cursorShown_) return;
  SDL_ShowCursor(over ? SDL_DISABLE : SDL_ENABLE);
  cursorShown_ = !over;
}

int ShowWindow::RefreshRate() const {
  SDL_DisplayMode mode{};
  const int display = SDL_GetWindowDisplayIndex(window_.get());
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    return mode.refresh_rate;
  }
  return FallbackRefreshRate;
}

}  // namespace host
