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

constexpr int32_t SpriteWidth = 111;
constexpr int32_t SpriteHeight = 45;
// The middle of the 320x200 screen.
constexpr int32_t ScreenCentreX = 160;
constexpr int32_t ScreenCentreY = 100;

constexpr int32_t FlightStartZ = 4096000;
// At t = 100 the object is at 4096000 - 520000 = 3576000; the distance first falls below zero at t
// = 788.
constexpr int32_t FlightApproachPerTick = 5200;
constexpr int32_t LandscapeLeadIn = 300;  // the landscape's time starts at -300

// A scene: when SceneIndex is still below its bound on arrival, its set-up,
// then its frame while SceneIndex stays below the bound (checked before every
// frame), then its closing step. Otherwise all three are skipped.
template <typename SetUp, typename Frame, typename Closing>
void RunScene(int32_t bound, SetUp setUp, Frame frame, Closing closing) {
  // After Esc every remaining scene leaves here, without touching palette or video mode.
  if (SceneIndex.load() >= bound) return;
  CurrentScene.bound = bound;
  // Cleared before set-up so that the last time of the scene before is not taken for this one's.
  // Scenes that never call FrameTime leave it false throughout.
  CurrentScene.hasTime = false;
  setUp();
  while (SceneIndex.load() < bound) frame();
  closing();
}

// For scenes that have nothing to undo.
template <typename SetUp, typename Frame>
void RunScene(int32_t bound, SetUp setUp, Frame frame) {
  RunScene(bound, setUp, frame, [] {});
}

// The time of a frame: ticks since the scene's start tick, read once.
int32_t FrameTime(int32_t startTick) {
  const int32_t t = Sub32(TickCount.load(), startTick);
  // The time is stored before the flag, so a host that sees hasTime set finds a time already
  // there.
  CurrentScene.lastTime = t;
  CurrentScene.hasTime = true;
  return t;
}

// The picture must hold at least FrameBytes bytes.
void CopyPicture(const uint8_t* picture) { std::memcpy(BackBuffer, picture, FrameBytes); }

// Returns at once if the tick has already moved on; otherwise it depends on the timer handler to
// end the wait.
void WaitWhileTickIs(int32_t tick) {
  while (TickCount.load() == tick) platform::WaitTurn();
}

void WaitForRetrace() {
  // A retrace already under way ends the wait immediately.
  while ((platform::InPort8(platform::InputStatus1Port) & platform::VerticalRetraceBit) == 0) {
  }
}

// One turn of waiting serves as a whole frame, so RunScene looks at SceneIndex again after each
// turn.
void WaitForSceneEnd() { platform::WaitTurn(); }

// Used as a closing step, which runs only if the set-up did, so the mode is changed back only
// after a scene that changed it. The later scenes present their frames in mode 13h.
void ReturnToMode13h() { SetVideoMode(GraphicsMode13h); }

// Bound 1: the object flies toward the viewer, spinning, over scrolling tiles.
void RunFlight(ShowContext& show) {
  const ShowBlocks& blocks = show.blocks;
  const uint8_t* tiles = blocks.Get(block::B2);
  int32_t start = 0;
  RunScene(
      1,
      [&] {
        // These globals are shared with the animated scene, which puts its own tables in, so each
        // scene sets what it needs in its set-up.
        ShadeTable = blocks.Get(block::A0);
        TextureSlot[0] = blocks.Get(block::B0);
        TextureSlot[1] = blocks.Get(block::B1);
        SelectPalette(blocks.Get(block::P0));
        start = TickCount.load();
      },
      [&] {
        const int32_t t = FrameTime(start);
        show.flightScene.ClearCoarseBuckets();
        const int32_t z0 = Sub32(FlightStartZ, Mul32(FlightApproachPerTick, t));
        show.flightScene.FlyObject(t, 0, {.z0 = z0});
        show.flightScene.Draw();
        PresentFrame();
        // Drawn after presenting: the tiles become the background that the next frame's object is
        // drawn over.
        show.layerPainter.ScrollTiles(t, tiles);
      });
}

// Bounds 2 to 7: the wobbling picture under the title, the emblem and four
// panels; bound 2's start tick serves them all.
void RunWobbleScenes(ShowContext& show) {
  const ShowBlocks& blocks = show.blocks;
  const LayerPainter& painter = show.layerPainter;
  const WobblePairs wobbled(blocks.Get(block::B3));
  const uint8_t* title = blocks.Get(block::C3);
  const uint8_t* emblem = blocks.Get(block::D);
  int32_t start = 0;
  RunScene(
      2,
      [&] {
        SelectPalette(blocks.Get(block::P1));
        start = TickCount.load();
      },
      [&] {
        painter.WobblePicture(FrameTime(start), wobbled);
        painter.OverlayPicture(title, 1);
        PresentFrame();
      });
  RunScene(
      3, [] {},
      [&] {
        painter.WobblePicture(FrameTime(start), wobbled);
        painter.DrawSprite(emblem, SpriteWidth, SpriteHeight, ScreenCentreX, ScreenCentreY, 1);
        PresentFrame();
      });
  const std::pair<int32_t, BlockId> panels[] = {{4, block::C5}, {5, block::C4}, {6, block::C6}, {7, block::C7}};
  for (const auto& [bound, picture] : panels) {
    const uint8_t* panel = blocks.Get(picture);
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
  const uint8_t* picture = show.blocks.Get(block::C2);
  RunScene(
      8, [&] { SelectPalette(show.blocks.Get(block::P2)); },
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
        PrepareBumpFloor(blocks.Get(block::B1), blocks.Get(block::B10), blocks.Get(block::W1), blocks.Get(block::W2),
                         blocks.Get(block::B12), blocks.Get(block::A0), blocks.Get(block::H));
        SelectPalette(blocks.Get(block::P0));
        start = TickCount.load();
      },
      [&] {
        DrawBumpFloor(FrameTime(start));
        PresentFrame();
      });
}

// Bounds 10 and 17: a band over a background picture that every frame refills.
void RunBand(ShowContext& show, int32_t bound, const BandContext& context, BlockId palette, BlockId backgroundPicture,
             void (*draw)(const BandContext&, int32_t), bool waitForNextTick) {
  const uint8_t* background = show.blocks.Get(backgroundPicture);
  int32_t start = 0;
  RunScene(
      bound,
      [&] {
        show.bandContext = context;
        SelectPalette(show.blocks.Get(palette));
        start = TickCount.load();
        if (waitForNextTick) WaitWhileTickIs(start);
      },
      [&] {
        draw(show.bandContext, FrameTime(start));
        PresentFrame();
        CopyPicture(background);
      });
}

BandContext MakeBandContext(const ShowBlocks& blocks, BlockId source, BlockId mix) {
  return {blocks.Get(source), blocks.Get(block::F), blocks.Get(block::E1), blocks.Get(block::E2), blocks.Get(mix)};
}

// Bound 11: the 360x240 picture in planar mode 4; the loop only waits.
void RunPlanarPicture(ShowContext& show) {
  RunScene(
      11,
      [&] {
        // The mode comes before the palette: SelectPalette forces an upload at the next tick,
        // which replaces whatever colours the mode change left in the DAC.
        EnterPlanarMode(4);
        SelectPalette(show.blocks.Get(block::P5));
        // The picture is uploaded once and stays on screen, so no frame has to be presented.
        UploadPlanarPicture(show.blocks.Get(block::G), 360, 240);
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
        PrepareWaveLandscape(blocks.Get(block::B7), blocks.Get(block::A3), blocks.Get(block::H));
        SelectPalette(blocks.Get(block::P6));
        // Set 300 ticks ahead: arriving at tick 5000 gives a start of 5300, so t runs from -300
        // and reaches 0 at tick 5300.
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
  const uint8_t* backdrop = blocks.Get(block::C0);
  int32_t start = 0;
  RunScene(
      13,
      [&] {
        ShadeTable = blocks.Get(block::A4);
        TextureSlot[1] = blocks.Get(block::B8);
        SelectPalette(blocks.Get(block::P7));
        start = TickCount.load();
      },
      [&] {
        // Halving rounds down, so t = 100 and t = 101 both update the scene to 50.
        show.scene.Update(FrameTime(start) >> 1);
        show.scene.Draw();
        PresentFrame();
        // Puts the backdrop back for the next frame, as the band scenes do with their background.
        CopyPicture(backdrop);
      });
}

// Bound 14: the 640x480 picture (or its 360x360 fallback); the loop only waits.
void RunHighResolutionPicture(ShowContext& show) {
  RunScene(
      14,
      [&] {
        show.vesaScreen.ShowVesaPicture(show.blocks.Get(block::V), show.blocks.Get(block::Q), VgaOnly);
        SelectPalette(show.blocks.Get(block::P8));
      },
      WaitForSceneEnd, ReturnToMode13h);
}

// Bound 15: the interference bump mapping.
void RunInterference(ShowContext& show) {
  const ShowBlocks& blocks = show.blocks;
  const uint8_t* shadeTable = blocks.Get(block::A5);
  const uint8_t* texture = blocks.Get(block::B9);
  const uint8_t* lightMap = blocks.Get(block::B0);
  // These two are passed as writable maps. The landscape, which used the same blocks, is over by
  // now, and no later scene reads them.
  uint8_t* mapA = blocks.Get(block::B7);
  uint8_t* mapB = blocks.Get(block::A3);
  int32_t start = 0;
  RunScene(
      15,
      [&] {
        SelectPalette(blocks.Get(block::P9));
        // Done before the start tick is read, so preparing the maps takes nothing from the scene's
        // time.
        show.bumpPainter.PrepareHeightMaps(texture, mapA, mapB);
        start = TickCount.load();
      },
      [&] {
        show.bumpPainter.InterferenceBump(FrameTime(start), shadeTable, mapA, mapB, texture, lightMap);
        PresentFrame();
      });
}

// Bound 18: the two-light bump mapping, started on a vertical retrace.
void RunTwoLights(ShowContext& show) {
  const ShowBlocks& blocks = show.blocks;
  const uint8_t* shadeTable = blocks.Get(block::A7);
  const uint8_t* colourPicture = blocks.Get(block::K2);
  const uint8_t* lightMap = blocks.Get(block::B10);
  const uint8_t* heightPicture = blocks.Get(block::K3);
  int32_t start = 0;
  RunScene(
      18,
      [&] {
        // Read before the retrace wait, so any ticks that pass in the wait count towards t.
        start = TickCount.load();
        WaitForRetrace();
        SelectPalette(blocks.Get(block::P11));
      },
      [&] {
        show.bumpPainter.TwoLightBump(FrameTime(start), shadeTable, colourPicture, lightMap, heightPicture);
        PresentFrame();
      });
}

// Bound 19: the end card, the sprite's first frame on a cleared screen.
void RunEndCard(ShowContext& show) {
  RunScene(
      EndCardBound,
      [&] {
        SelectPalette(show.blocks.Get(block::P1));
        std::memset(BackBuffer, 0, FrameBytes);
        show.layerPainter.DrawSprite(show.blocks.Get(block::D), SpriteWidth, SpriteHeight, ScreenCentreX, ScreenCentreY,
                                     0);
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
  RunBand(show, 10, MakeBandContext(blocks, block::B6, block::A2), block::P4, block::C1, DrawTexturedBand, false);
  RunPlanarPicture(show);
  RunLandscape(show);
  RunAnimatedScene(show);
  RunHighResolutionPicture(show);
  RunInterference(show);
  // Steps over bound 16. The index is 15 when the scene before ends normally, and this makes it
  // 16, so a single scene command ends the next scene at 17; without the step it would take two.
  // After Esc the extra one changes nothing.
  SceneIndex.fetch_add(1);
  // K1 is both the band's source and the background refilled behind it.
  RunBand(show, 17, MakeBandContext(blocks, block::K1, block::A6), block::P10, block::K1, DrawGlassBand, true);
  RunTwoLights(show);
  RunEndCard(show);
}
