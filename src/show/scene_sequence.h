// The eighteen scenes of the show, each a loop that draws frames while
// SceneIndex is below its bound, and what they work with.
#pragma once

#include "display/vesa_screen.h"
#include "effects/band_effects.h"
#include "effects/bump_painter.h"
#include "effects/layer_painter.h"
#include "engine3d/scene.h"
#include "show/show_blocks.h"

// Set by "-vga", or when the VESA mode is refused.
extern bool VgaOnly;

// Everything the entry point owns for the run, constructed at start-up in
// this order (both scenes empty, then the VESA screen).
struct ShowContext {
  FlightScene flightScene;
  Scene scene;
  VesaScreen vesaScreen;
  LayerPainter layerPainter;
  BumpPainter bumpPainter;
  BandContext bandContext;
  ShowBlocks blocks;
};

// Runs every scene in order, with the entry point's own increment of
// SceneIndex after the scene with bound 15.
void RunScenes(ShowContext& show);
