// The first 3D scene: one knotted shell that flies at the viewer, spinning.
#pragma once

#include "content/writers/scene_writer.h"

namespace content {

// Sizes the flight path fixes: the object starts at view z 4,096,256 and
// comes nearer by 5,200 per tick until the song ends the scene, about 580
// ticks in, when the knot about fills the screen's height; it is a readable
// shape, over 64 pixels across, from a third of the way on, and it turns
// within the picture to the end.
constexpr double FlightKnotScale = 56.0;   // object units per unit of the knot's curve
constexpr double FlightTubeRadius = 41.0;  // object units
constexpr int FlightSegments = 120;
constexpr int FlightSides = 8;

SceneRecord BuildFlightScene();

}  // namespace content
