// Triangle meshes in object units, built in floating point and turned into
// the scene writer's integer records.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "content/writers/scene_writer.h"

namespace content {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
Vec3 operator+(const Vec3& a, const Vec3& b);
Vec3 operator-(const Vec3& a, const Vec3& b);
Vec3 operator*(const Vec3& a, double s);
double Dot(const Vec3& a, const Vec3& b);
Vec3 Cross(const Vec3& a, const Vec3& b);
Vec3 Normalized(const Vec3& a);

// A rotation as its three columns: the images of the object's x, y and z axes.
struct Rotation {
  Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  Vec3 Apply(const Vec3& p) const { return x * p.x + y * p.y + z * p.z; }
};
Rotation operator*(const Rotation& a, const Rotation& b);
// Turning by `angle` radians about the unit `axis` (right-handed).
Rotation AxisRotation(const Vec3& axis, double angle);

struct Mesh {
  std::vector<Vec3> positions;
  std::vector<Vec3> normals;               // unit, outward, one per position
  std::vector<std::array<double, 2>> uvs;  // texel units
  std::vector<std::array<int, 3>> triangles;
};

// A closed tube around the curve centre(s), s in [0, 1), with a radius that
// may vary with s and with the angle around the tube. Frames are carried
// along the curve without twist (the closing mismatch spread evenly); u runs
// along the tube, uTurns * 256 texels for the whole loop, v around it from
// vLow to vHigh and back, so that neither direction has a seam.
Mesh SweepTube(const std::function<Vec3(double)>& centre, const std::function<double(double s, double angle)>& radius,
               int segments, int sides, int uTurns, double vLow, double vHigh);

// A sphere of `slices` around and `stacks` from pole to pole; u around
// (256 texels), v from pole to pole between vLow and vHigh.
Mesh UvSphere(double radius, int slices, int stacks, double vLow, double vHigh);

// The object as the scene writer takes it: positions rounded to object
// units, normals of length `normalLength` (220 keeps the environment map
// within one turn), and every face wound so that it runs counter-clockwise on
// the screen when its outside faces the viewer. `mirrored` is set when the
// matrices that will show the object have a negative determinant (the flight's).
ObjectRecord ToObjectRecord(const Mesh& mesh, bool mirrored, std::vector<FramePose> frames, double normalLength = 220);

// A frame of an object's track from its rotation and translation, both in
// view space (translation in object units; 1.0 = 1024 in the records).
FramePose MakeFramePose(const Rotation& rotation, const Vec3& translation);

// View space as the screen shows it: the projection spends as many pixels on
// a unit of view y as on one of view x, but the pixels are `pixelAspect`
// times as tall as wide, so view y shrinks by that much and round things
// stay round. Applied after the pose, to its rotation and its translation.
Rotation ScreenSquash(double pixelAspect);

}  // namespace content
