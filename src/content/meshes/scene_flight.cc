#include "content/meshes/scene_flight.h"

#include <cmath>

#include "content/art/art_kit.h"
#include "content/meshes/mesh.h"

namespace content {

namespace {

constexpr double Pi = 3.14159265358979323846;

// The flight stretches the object's x by 112/100, which its spin carries
// across the screen; the rest of the way to the pixels' 1.2 is the mesh's,
// so that the knot keeps its shape whenever its x lies across the screen.
constexpr double FlightWidening = Mode13hAspect / 1.12;

// A trefoil knot in the plane of the screen, about 5 units across its lobes,
// centred on the point the flight spins it about (its y runs from -3 to
// 2.0625 before the shift), so that it turns within the picture.
Vec3 Trefoil(double s) {
  const double a = 2 * Pi * s;
  return Vec3{(std::sin(a) + 2 * std::sin(2 * a)) * FlightWidening, std::cos(a) - 2 * std::cos(2 * a) + 0.46875,
              -std::sin(3 * a)} *
         FlightKnotScale;
}

// A tube that swells on each lobe and narrows where the knot crosses itself,
// like the whorls of a shell. (It varies only along the tube: eight sides
// are too few to carry ridges around it.)
double ShellRadius(double s, double) { return FlightTubeRadius * (1 + 0.22 * std::cos(6 * Pi * s)); }

}  // namespace

SceneRecord BuildFlightScene() {
  const Mesh mesh = SweepTube(Trefoil, ShellRadius, FlightSegments, FlightSides, 3, 0, 110);
  // Frame 0 is overwritten by the flight on every frame; it holds the start pose.
  Rotation start;
  start.x = {-1.12, 0, 0};  // the flight's matrix at angle 0 mirrors x and stretches it
  std::vector<FramePose> frames = {MakeFramePose(start, {0, 0, 4000.25})};
  SceneRecord scene;
  scene.objects.push_back(ToObjectRecord(mesh, true, std::move(frames)));
  return scene;
}

}  // namespace content
