#include "content/scene_flight.h"

#include <cmath>

#include "content/mesh.h"

namespace content {

namespace {

constexpr double Pi = 3.14159265358979323846;

// A trefoil knot in the plane of the screen, about 3.1 units across its lobes.
Vec3 Trefoil(double s) {
  const double a = 2 * Pi * s;
  return Vec3{std::sin(a) + 2 * std::sin(2 * a), std::cos(a) - 2 * std::cos(2 * a),
              -std::sin(3 * a)} *
         FlightKnotScale;
}

// Six grooves that wind along the tube like the ridges of a shell, and a
// tube that swells on the outside of each lobe.
double ShellRadius(double s, double angle) {
  const double swell = 1 + 0.18 * std::cos(6 * Pi * s);
  const double grooves = 1 + 0.12 * std::cos(6 * angle + 2 * Pi * 9 * s);
  return FlightTubeRadius * swell * grooves;
}

}  // namespace

SceneRecord BuildFlightScene() {
  const Mesh mesh = SweepTube(Trefoil, ShellRadius, FlightSegments, FlightSides, 6, 0, 255);
  // Frame 0 is overwritten by the flight on every frame; it holds the start pose.
  Rotation start;
  start.x = {-1.12, 0, 0};  // the flight's matrix at angle 0 mirrors x and stretches it
  std::vector<FramePose> frames = {MakeFramePose(start, {0, 0, 4000.25})};
  SceneRecord scene;
  scene.objects.push_back(ToObjectRecord(mesh, true, std::move(frames)));
  return scene;
}

}  // namespace content
