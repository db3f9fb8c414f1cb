/*
 * Builds closed tubes and spheres as floating-point triangle meshes, then rounds them into the
 * scene writer's integer records. SweepTube and UvSphere fill positions, normals and uvs in step,
 * so one index serves all three arrays. ToObjectRecord relies on that, and on the outward normals
 * to settle the winding, so the builders may list corners in either order. Poses take a separate
 * path: rotations are composed in floating point and rounded once, at the end, by MakeFramePose.
 */
#include "content/meshes/mesh.h"

#include <cmath>

namespace content {

constexpr double Pi = 3.14159265358979323846;

Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(const Vec3& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 Cross(const Vec3& a, const Vec3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector comes back unchanged rather than being divided by zero, so the result has unit
// length only for non-zero input.
Vec3 Normalized(const Vec3& a) {
  const double length = std::sqrt(Dot(a, a));
  return length > 0 ? a * (1 / length) : a;
}

// Turns b's columns by a, so b acts first and a last.
Rotation operator*(const Rotation& a, const Rotation& b) { return {a.Apply(b.x), a.Apply(b.y), a.Apply(b.z)}; }

Rotation AxisRotation(const Vec3& axis, double angle) {
  const Vec3 k = Normalized(axis);
  const double c = std::cos(angle), s = std::sin(angle);
  // Rodrigues' formula: the part of v along k stays and the part across it turns. A quarter turn
  // about z has c = 0 and s = 1 and takes x to Cross(z, x) = y. The axis must not be zero, or just
  // v * c is left.
  auto turn = [&](const Vec3& v) { return v * c + Cross(k, v) * s + k * (Dot(k, v) * (1 - c)); };
  return {turn({1, 0, 0}), turn({0, 1, 0}), turn({0, 0, 1})};
}

namespace {

// v running vLow -> vHigh -> vLow around a closed loop, so the loop has no seam.
double FoldedV(double around, double vLow, double vHigh) {
  // From 66 to 126, around = 0.25 and 0.75 both fold to 0.5 and give 96, while 0 and 1 both give
  // 66.
  const double fold = around < 0.5 ? 2 * around : 2 - 2 * around;
  return vLow + (vHigh - vLow) * fold;
}

}  // namespace

Mesh SweepTube(const std::function<Vec3(double)>& centre, const std::function<double(double, double)>& radius,
               int segments, int sides, int uTurns, double vLow, double vHigh) {
  // Tangents, then normals carried along by parallel transport.
  std::vector<Vec3> points(segments), tangents(segments), normals(segments);
  for (int i = 0; i < segments; ++i) points[i] = centre(static_cast<double>(i) / segments);
  for (int i = 0; i < segments; ++i) {
    // Central difference with wrapped neighbours. It takes at least three segments: with two, both
    // neighbours are the same point and the tangent is zero.
    tangents[i] = Normalized(points[(i + 1) % segments] - points[(i + segments - 1) % segments]);
  }
  // The seed must not be parallel to the tangent, or the cross products vanish; a tangent close to
  // z takes x instead.
  Vec3 seed = std::fabs(tangents[0].z) < 0.9 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
  normals[0] = Normalized(Cross(Cross(tangents[0], seed), tangents[0]));
  for (int i = 1; i <= segments; ++i) {
    const Vec3& t = tangents[i % segments];
    // Dropping the part along the new tangent tilts the previous normal just enough to stay
    // perpendicular. The step i == segments carries the last normal back onto tangent 0 to measure
    // the mismatch.
    const Vec3 carried = Normalized(normals[i - 1] - t * Dot(normals[i - 1], t));
    if (i < segments)
      normals[i] = carried;
    else {
      // The twist by which the carried frame misses the first one on closing.
      const Vec3 b0 = Cross(tangents[0], normals[0]);
      const double twist = std::atan2(Dot(carried, b0), Dot(carried, normals[0]));
      // Runs only after every normal has been carried, since each one is derived from its
      // uncorrected predecessor. With a twist of 0.6 over 120 segments, frame 60 turns back by
      // 0.3, and frame 0 stays as it is.
      for (int k = 1; k < segments; ++k) {
        const Vec3& tk = tangents[k];
        const Rotation undo = AxisRotation(tk, -twist * k / segments);
        normals[k] = undo.Apply(normals[k]);
      }
    }
  }
  Mesh mesh;
  // The closing ring repeats ring 0's positions but needs its own u: with uTurns = 3 it ends at
  // 768, where sharing ring 0 would run the texture back to 0 within one segment.
  for (int i = 0; i <= segments; ++i) {
    const int k = i % segments;
    const double s = static_cast<double>(i) / segments;
    const Vec3 n = normals[k], b = Cross(tangents[k], n);
    for (int j = 0; j <= sides; ++j) {
      const double around = static_cast<double>(j) / sides;
      const double angle = 2 * Pi * around;
      const Vec3 direction = n * std::cos(angle) + b * std::sin(angle);
      const double r = radius(s, angle);
      // The outward normal of a radius that varies around the tube leans
      // against the radius's slope.
      const double step = 1e-3;
      // The radius function is also asked slightly below angle 0, slightly above 2 * Pi, and at s
      // = 1, so it has to be periodic in both arguments.
      const double slope = (radius(s, angle + step) - radius(s, angle - step)) / (2 * step);
      const Vec3 sideways = n * -std::sin(angle) + b * std::cos(angle);
      mesh.positions.push_back(points[k] + direction * r);
      mesh.normals.push_back(Normalized(direction * r - sideways * slope));
      mesh.uvs.push_back({256.0 * uTurns * s, FoldedV(around, vLow, vHigh)});
    }
  }
  const int ring = sides + 1;
  for (int i = 0; i < segments; ++i) {
    for (int j = 0; j < sides; ++j) {
      // With 8 sides a ring holds 9 vertices, so i = 1, j = 2 gives a = 11, b2 = 12, c = 20 and d
      // = 21.
      const int a = i * ring + j, b2 = a + 1, c = a + ring, d = c + 1;
      mesh.triangles.push_back({a, c, b2});
      mesh.triangles.push_back({b2, c, d});
    }
  }
  return mesh;
}

Mesh UvSphere(double radius, int slices, int stacks, double vLow, double vHigh) {
  Mesh mesh;
  for (int i = 0; i <= stacks; ++i) {
    const double polar = Pi * i / stacks;
    for (int j = 0; j <= slices; ++j) {
      const double azimuth = 2 * Pi * j / slices;
      // The poles lie on the y axis. Column j = slices repeats the positions of column 0 with u =
      // 256 instead of 0.
      const Vec3 n{std::sin(polar) * std::cos(azimuth), std::cos(polar), std::sin(polar) * std::sin(azimuth)};
      mesh.positions.push_back(n * radius);
      mesh.normals.push_back(n);
      mesh.uvs.push_back({256.0 * j / slices, vLow + (vHigh - vLow) * i / stacks});
    }
  }
  const int ring = slices + 1;
  for (int i = 0; i < stacks; ++i) {
    for (int j = 0; j < slices; ++j) {
      const int a = i * ring + j, b = a + 1, c = a + ring, d = c + 1;
      // At a pole a whole ring falls on one point, so one triangle of each quad has no area and is
      // left out. 32 slices and 20 stacks give 32 * 2 * 19 = 1216 triangles.
      if (i > 0) mesh.triangles.push_back({a, b, c});
      if (i < stacks - 1) mesh.triangles.push_back({b, d, c});
    }
  }
  return mesh;
}

ObjectRecord ToObjectRecord(const Mesh& mesh, bool mirrored, std::vector<FramePose> frames, double normalLength) {
  ObjectRecord object;
  object.texCoordFlag = 1;
  object.frames = std::move(frames);
  for (size_t i = 0; i < mesh.positions.size(); ++i) {
    const Vec3& p = mesh.positions[i];
    object.vertices.push_back({static_cast<int32_t>(std::lround(p.x)), static_cast<int32_t>(std::lround(p.y)),
                               static_cast<int32_t>(std::lround(p.z)),
                               static_cast<int32_t>(std::lround(mesh.uvs[i][0])),
                               static_cast<int32_t>(std::lround(mesh.uvs[i][1]))});
    const Vec3 n = mesh.normals[i] * normalLength;
    object.normals.push_back({static_cast<int32_t>(std::lround(n.x)), static_cast<int32_t>(std::lround(n.y)),
                              static_cast<int32_t>(std::lround(n.z))});
  }
  // Seen through a proper rotation, a face runs counter-clockwise on the
  // screen when its right-hand normal points away from the viewer, that is
  // against its outward normal; a mirroring matrix turns that round.
  for (const auto& t : mesh.triangles) {
    // Uses the unrounded positions, so rounding small faces cannot flip the test.
    const Vec3 turn = Cross(mesh.positions[t[1]] - mesh.positions[t[0]], mesh.positions[t[2]] - mesh.positions[t[0]]);
    const Vec3 outward = mesh.normals[t[0]] + mesh.normals[t[1]] + mesh.normals[t[2]];
    const bool against = Dot(turn, outward) < 0;
    const bool keep = against != mirrored;
    const std::array<int32_t, 3> corners =
        keep ? std::array<int32_t, 3>{t[0], t[1], t[2]} : std::array<int32_t, 3>{t[0], t[2], t[1]};
    object.faces.push_back({0, 0, corners, corners});
  }
  return object;
}

Rotation ScreenSquash(double pixelAspect) {
  Rotation squash;
  // At an aspect of 1.2, a view y of 60 becomes 50. It must multiply from the left, or it would
  // shrink the object's own y axis instead of the screen's.
  squash.y = {0, 1 / pixelAspect, 0};
  return squash;
}

FramePose MakeFramePose(const Rotation& rotation, const Vec3& translation) {
  // -1.12 becomes -1147 and 4000.25 becomes 4096256. Values have to stay below 2097152 in
  // magnitude to fit 32 bits.
  auto fixed = [](double value) { return static_cast<int32_t>(std::lround(value * 1024)); };
  FramePose pose;
  pose.position = {fixed(translation.x), fixed(translation.y), fixed(translation.z)};
  pose.matrix = {fixed(rotation.x.x), fixed(rotation.x.y), fixed(rotation.x.z),
                 fixed(rotation.y.x), fixed(rotation.y.y), fixed(rotation.y.z),
                 fixed(rotation.z.x), fixed(rotation.z.y), fixed(rotation.z.z)};
  return pose;
}

}  // namespace content
