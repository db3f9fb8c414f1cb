#include "show/scene_sequence.h"

#include <cstring>

#include "common/wrap32.h"
#include "display/frame_buffer.h"
#include "display/planar_modes.h"
#include "display/texture_slots.h"
#include "display/video_mode.h"
#include "effects/bump_floor.h"
#include "effects/wave_landscape.h"
#include "platform/pc.h"
#include "show/scene_status.h"
#include "show/sync_commands.h"
#include "show/sync_timer.h"

bool VgaOnly = false;

namespace {

constexpr uint16_t InputStatusPort = 0x3DA;
constexpr uint8_t VerticalRetraceBit = 0x08;

constexpr int32_t SpriteWidth = 111;
constexpr int32_t SpriteHeight = 45;
constexpr int32_t ScreenCentreX = 160;
constexpr int32_t ScreenCentreY = 100;

constexpr int32_t FlightStartZ = 4096000;
constexpr int32_t FlightApproachPerTick = 5200;
constexpr int32_t LandscapeLeadIn = 300;  // the landscape's time starts at -300

// A scene: when SceneIndex is still below its bound on arrival, its set-up,
// then its frame while SceneIndex stays below the bound (checked before every
// frame), then its closing step. Otherwise all three are skipped.
template <typename SetUp, typename Frame, typename Closing>
void RunScene(int32_t bound, SetUp setUp, Frame frame, Closing closing) {
  if (SceneIndex.load() >= bound) return;
  CurrentScene.bound = bound;
  CurrentScene.hasTime = false;
  setUp();
  while (SceneIndex.load() < bound) frame();
  closing();
}

template <typename SetUp, typename Frame>
void RunScene(int32_t bound, SetUp setUp, Frame frame) {
  RunScene(bound, setUp, frame, [] {});
}

// The time of a frame: ticks since the scene's start tick, read once.
int32_t FrameTime(int32_t startTick) {
  const int32_t t = Sub32(TickCount.load(), startTick);
  CurrentScene.lastTime = t;
  CurrentScene.hasTime = true;
  return t;
}

void CopyPicture(const uint8_t* picture) { std::memcpy(BackBuffer, picture, FrameBytes); }

void WaitWhileTickIs(int32_t tick) {
  while (TickCount.load() == tick) platform::WaitTurn();
}

void WaitForRetrace() {
  while ((platform::InPort8(InputStatusPort) & VerticalRetraceBit) == 0) {
  }
}

void WaitForSceneEnd() { platform::WaitTurn(); }

void ReturnToMode13h() { SetVideoMode(GraphicsMode13h); }

// Bound 1: the object flies toward the viewer, spinning, over scrolling tiles.
void RunFlight(ShowContext& show) {
  const ShowBlocks& blocks = show.blocks;
  const uint8_t* tiles = blocks.Get("B2");
  int32_t start = 0;
  RunScene(
      1,
      [&] {
        ShadeTable = blocks.Get("A0");
        TextureSlot[0] = blocks.Get("B0");
        TextureSlot[1] = blocks.Get("B1");
        SelectPalette(blocks.Get("P0"));
        start = TickCount.load();
      },
      [&] {
        const int32_t t = FrameTime(start);
        show.flightScene.ClearCoarseBuckets();
        const int32_t z0 = Sub32(FlightStartZ, Mul32(FlightApproachPerTick, t));
        show.flightScene.FlyObject(t, 0, 0, 0, z0, 0, 0, 0, 0, 0, 0);
        show.flightScene.Draw();
        PresentFrame();
        show.layerPainter.ScrollTiles(t, tiles);
      });
}

// Bounds 2 to 7: the wobbling picture under the title, the emblem and four
// panels; bound 2's start tick serves them all.
void RunWobbleScenes(ShowContext& show) {
  const ShowBlocks& blocks = show.blocks;
  const LayerPainter& painter = show.layerPainter;
  const uint8_t* wobbled = blocks.Get("B3");
  int32_t start = 0;
  RunScene(
      2,
      [&] {
        SelectPalette(blocks.Get("P1"));
        start = TickCount.load();
      },
      [&] {
        painter.WobblePicture(FrameTime(start), wobbled);
        painter.OverlayPicture(blocks.Get("C3"), 1);
        PresentFrame();
      });
  RunScene(
      3, [] {},
      [&] {
        painter.WobblePicture(FrameTime(start), wobbled);
        painter.DrawSprite(blocks.Get("D"), SpriteWidth, SpriteHeight, ScreenCentreX,
                           ScreenCentreY, 1);
        PresentFrame();
      });
  const std::pair<int32_t, const char*> panels[] = {{4, "C5"}, {5, "C4"}, {6, "C6"}, {7, "C7"}};
  for (const auto& [bound, pictureName] : panels) {
    const uint8_t* panel = blocks.Get(pictureName);
    RunScene(
        bound, [] {},
        [&] {
          painter.WobblePicture(FrameTime(start), wobbled);
          painter.OverlayPicture(panel, 0);
          PresentFrame();
        });
  }
}

// Bound 8: a still picture in mode 13h, copied and presented every frame.
void RunStillPicture(ShowContext& show) {
  const uint8_t* picture = show.blocks.Get("C2");
  RunScene(
      8, [&] { SelectPalette(show.blocks.Get("P2")); },
      [&] {
        CopyPicture(picture);
        PresentFrame();
      });
}

// Bound 9: the bump-mapped floor.
void RunFloor(ShowContext& show) {
  const ShowBlocks& blocks = show.blocks;
  int32_t start = 0;
  RunScene(
      9,
      [&] {
        PrepareBumpFloor(blocks.Get("B1"), blocks.Get("B10"), blocks.Get("W1"), blocks.Get("W2"),
                         blocks.Get("B12"), blocks.Get("A0"), blocks.Get("H"));
        SelectPalette(blocks.Get("P0"));
        start = TickCount.load();
      },
      [&] {
        DrawBumpFloor(FrameTime(start));
        PresentFrame();
      });
}

// Bounds 10 and 17: a band over a background picture that every frame refills.
void RunBand(ShowContext& show, int32_t bound, const BandContext& context,
             const char* paletteName, const char* backgroundName,
             void (*draw)(const BandContext&, int32_t), bool waitForNextTick) {
  const uint8_t* background = show.blocks.Get(backgroundName);
  int32_t start = 0;
  RunScene(
      bound,
      [&] {
        show.bandContext = context;
        SelectPalette(show.blocks.Get(paletteName));
        start = TickCount.load();
        if (waitForNextTick) WaitWhileTickIs(start);
      },
      [&] {
        draw(show.bandContext, FrameTime(start));
        PresentFrame();
        CopyPicture(background);
      });
}

BandContext MakeBandContext(const ShowBlocks& blocks, const char* source, const char* mix) {
  return {blocks.Get(source), blocks.Get("F"), blocks.Get("E1"), blocks.Get("E2"),
          blocks.Get(mix)};
}

// Bound 11: the 360x240 picture in planar mode 4; the loop only waits.
void RunPlanarPicture(ShowContext& show) {
  RunScene(
      11,
      [&] {
        EnterPlanarMode(4);
        SelectPalette(show.blocks.Get("P5"));
        UploadPlanarPicture(show.blocks.Get("G"), 360, 240);
      },
      WaitForSceneEnd, ReturnToMode13h);
}

// Bound 12: the wave landscape, whose time starts at -300.
void RunLandscape(ShowContext& show) {
  const ShowBlocks& blocks = show.blocks;
  int32_t start = 0;
  RunScene(
      12,
      [&] {
        PrepareWaveLandscape(blocks.Get("B7"), blocks.Get("A3"), blocks.Get("H"));
        SelectPalette(blocks.Get("P6"));
        start = Add32(TickCount.load(), LandscapeLeadIn);
      },
      [&] {
        DrawWaveLandscape(FrameTime(start));
        PresentFrame();
      });
}

// Bound 13: the animated 3D scene over its backdrop, at half the tick rate.
void RunAnimatedScene(ShowContext& show) {
  const ShowBlocks& blocks = show.blocks;
  const uint8_t* backdrop = blocks.Get("C0");
  int32_t start = 0;
  RunScene(
      13,
      [&] {
        ShadeTable = blocks.Get("A4");
        TextureSlot[1] = blocks.Get("B8");
        SelectPalette(blocks.Get("P7"));
        start = TickCount.load();
      },
      [&] {
        show.scene.Update(FrameTime(start) >> 1);
        show.scene.Draw();
        PresentFrame();
        CopyPicture(backdrop);
      });
}

// Bound 14: the 640x480 picture (or its 360x360 fallback); the loop only waits.
void RunHighResolutionPicture(ShowContext& show) {
  RunScene(
      14,
      [&] {
        show.vesaScreen.ShowVesaPicture(show.blocks.Get("V"), show.blocks.Get("Q"), VgaOnly);
        SelectPalette(show.blocks.Get("P8"));
      },
      WaitForSceneEnd, ReturnToMode13h);
}

// Bound 15: the interference bump mapping.
void RunInterference(ShowContext& show) {
  const ShowBlocks& blocks = show.blocks;
  int32_t start = 0;
  RunScene(
      15,
      [&] {
        SelectPalette(blocks.Get("P9"));
        show.bumpPainter.PrepareHeightMaps(blocks.Get("B9"), blocks.Get("B7"), blocks.Get("A3"));
        start = TickCount.load();
      },
      [&] {
        show.bumpPainter.InterferenceBump(FrameTime(start), blocks.Get("A5"), blocks.Get("B7"),
                                          blocks.Get("A3"), blocks.Get("B9"), blocks.Get("B0"));
        PresentFrame();
      });
}

// Bound 18: the two-light bump mapping, started on a vertical retrace.
void RunTwoLights(ShowContext& show) {
  const ShowBlocks& blocks = show.blocks;
  int32_t start = 0;
  RunScene(
      18,
      [&] {
        start = TickCount.load();
        WaitForRetrace();
        SelectPalette(blocks.Get("P11"));
      },
      [&] {
        show.bumpPainter.TwoLightBump(FrameTime(start), blocks.Get("A7"), blocks.Get("K2"),
                                      blocks.Get("B10"), blocks.Get("K3"));
        PresentFrame();
      });
}

// Bound 19: the end card, the sprite's first frame on a cleared screen.
void RunEndCard(ShowContext& show) {
  RunScene(
      EndCardBound,
      [&] {
        SelectPalette(show.blocks.Get("P1"));
        std::memset(BackBuffer, 0, FrameBytes);
        show.layerPainter.DrawSprite(show.blocks.Get("D"), SpriteWidth, SpriteHeight,
                                     ScreenCentreX, ScreenCentreY, 0);
        WaitWhileTickIs(TickCount.load());
      },
      [] { PresentFrame(); });
}

}  // namespace

void RunScenes(ShowContext& show) {
  const ShowBlocks& blocks = show.blocks;
  RunFlight(show);
  RunWobbleScenes(show);
  RunStillPicture(show);
  RunFloor(show);
  RunBand(show, 10, MakeBandContext(blocks, "B6", "A2"), "P4", "C1", DrawTexturedBand, false);
  RunPlanarPicture(show);
  RunLandscape(show);
  RunAnimatedScene(show);
  RunHighResolutionPicture(show);
  RunInterference(show);
  SceneIndex.fetch_add(1);
  RunBand(show, 17, MakeBandContext(blocks, "K1", "A6"), "P10", "K1", DrawGlassBand, true);
  RunTwoLights(show);
  RunEndCard(show);
}
