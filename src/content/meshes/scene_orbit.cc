#include "content/meshes/scene_orbit.h"

#include <cmath>
#include <functional>

#include "content/art/art_kit.h"
#include "content/meshes/mesh.h"

namespace content {

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Camera {
  Rotation toView;  // world to view
  Vec3 position;
};

// The camera circles the group once per loop, rising and sinking twice.
Camera CameraAt(int frame) {
  const double turn = 2 * Pi * frame / OrbitLoopFrames;
  const double elevation = 0.35 + 0.2 * std::sin(2 * turn);
  const Vec3 position{OrbitCameraDistance * std::cos(elevation) * std::sin(turn),
                      OrbitCameraDistance * std::sin(elevation),
                      -OrbitCameraDistance * std::cos(elevation) * std::cos(turn)};
  const Vec3 forward = Normalized(Vec3{} - position);
  const Vec3 right = Normalized(Cross(Vec3{0, 1, 0}, forward));
  const Vec3 up = Cross(forward, right);
  // Rows right, up, forward; as columns that is the transpose.
  Rotation toView;
  toView.x = {right.x, up.x, forward.x};
  toView.y = {right.y, up.y, forward.y};
  toView.z = {right.z, up.z, forward.z};
  return {toView, position};
}

// The group's own drift: a slow bob, the same for every object.
Vec3 GroupOffset(int frame) {
  const double turn = 2 * Pi * frame / OrbitLoopFrames;
  return {10 * std::sin(turn), 6 * std::sin(3 * turn), 0};
}

using Motion = std::function<Rotation(int frame)>;

std::vector<FramePose> Track(int frames, const Motion& motion) {
  const Rotation screen = ScreenSquash(Mode13hAspect);
  std::vector<FramePose> track;
  for (int f = 0; f < frames; ++f) {
    const Camera camera = CameraAt(f % OrbitLoopFrames);
    const Rotation toScreen = screen * camera.toView;
    const Rotation pose = toScreen * motion(f);
    const Vec3 place = toScreen.Apply(GroupOffset(f % OrbitLoopFrames) - camera.position);
    track.push_back(MakeFramePose(pose, place));
  }
  return track;
}

// A ring of the armillary: tilted by `tilt` about x, spinning `turns` times
// per track about its own axis while its tilt axis precesses `precession` times.
Motion RingMotion(double tilt, int turns, int precession, int frames) {
  return [=](int f) {
    const double phase = 2 * Pi * f / frames;
    return AxisRotation({0, 1, 0}, precession * phase) * AxisRotation({1, 0, 0}, tilt) *
           AxisRotation({0, 0, 1}, turns * phase);
  };
}

Mesh Ring(double major, double minor, int segments, int sides, double vLow, double vHigh) {
  auto circle = [major](double s) { return Vec3{major * std::cos(2 * Pi * s), major * std::sin(2 * Pi * s), 0}; };
  auto profile = [minor](double, double) { return minor; };
  return SweepTube(circle, profile, segments, sides, 4, vLow, vHigh);
}

}  // namespace

SceneRecord BuildOrbitScene() {
  SceneRecord scene;
  // The pearl turns about its tilted axis, once per track.
  const int pearlFrames = 2 * OrbitLoopFrames;
  const Motion pearl = [=](int f) {
    return AxisRotation({0.3, 1, 0.1}, 2 * Pi * f / pearlFrames) * AxisRotation({1, 0, 0}, 0.4);
  };
  scene.objects.push_back(ToObjectRecord(UvSphere(34, 32, 20, 2, 62), false, Track(pearlFrames, pearl)));

  struct RingPlan {
    double major, minor, tilt;
    int turns, precession, frames;
    double vLow, vHigh;
  };
  const RingPlan rings[] = {{56, 5, 1.2, 2, 1, OrbitLoopFrames, 66, 126},
                            {74, 5.5, 0.5, -3, -1, OrbitLoopFrames, 130, 190},
                            {92, 6, 1.9, 1, 2, 2 * OrbitLoopFrames, 194, 254}};
  for (const RingPlan& plan : rings) {
    scene.objects.push_back(
        ToObjectRecord(Ring(plan.major, plan.minor, 40, 8, plan.vLow, plan.vHigh), false,
                       Track(plan.frames, RingMotion(plan.tilt, plan.turns, plan.precession, plan.frames))));
  }
  return scene;
}

}  // namespace content
