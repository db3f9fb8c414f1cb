/*
 * Ray traces a scene of balls on a sea floor and stores it at two sizes with one shared palette.
 * RenderView turns a picture position into a camera ray, and Trace follows it to the nearest ball,
 * the floor or open water, calling itself for reflections. The floor is the plane y = 0, and
 * directions have unit length throughout, which HitBall relies on. Rows are rendered on several
 * threads, so what the tracing functions share, the ball list and the sun's direction, must stay
 * constant.
 */
#include "content/art/art_highlight.h"

#include <cmath>
#include <thread>
#include <vector>

#include "content/art/art_kit.h"
#include "content/meshes/mesh.h"
#include "content/paint/canvas.h"
#include "content/paint/noise.h"
#include "content/paint/palette.h"

namespace content {

namespace {

Palette SeaFloorPalette() {
  Palette p;
  p.AddRamp(56, {{0, FromSrgb8(2, 4, 10)}, {0.5f, FromSrgb8(16, 50, 100)}, {1, FromSrgb8(120, 200, 235)}});
  p.AddRamp(48, {{0, FromSrgb8(10, 10, 8)}, {0.5f, FromSrgb8(150, 130, 96)}, {1, FromSrgb8(255, 245, 215)}});
  p.AddRamp(40, {{0, FromSrgb8(10, 12, 16)}, {0.55f, FromSrgb8(210, 214, 216)}, {1, FromSrgb8(255, 255, 255)}});
  p.AddRamp(36, {{0, FromSrgb8(14, 8, 2)}, {0.5f, FromSrgb8(210, 150, 50)}, {1, FromSrgb8(255, 240, 190)}});
  p.AddRamp(36, {{0, FromSrgb8(2, 12, 14)}, {0.5f, FromSrgb8(30, 140, 140)}, {1, FromSrgb8(190, 255, 240)}});
  p.AddRamp(32, {{0, FromSrgb8(14, 4, 4)}, {0.5f, FromSrgb8(210, 80, 70)}, {1, FromSrgb8(255, 210, 190)}});
  return p;
}

// Each ball in the list has centre.y equal to its radius, so that it rests on the floor. The
// mirror share is for a head-on view; Trace raises it towards 1 at grazing angles.
struct Ball {
  Vec3 centre;
  double radius;
  LinearRgb colour;
  double mirror;  // share of reflected light
};

// The list is built on the first call, and C++ makes that initialisation safe when several render
// threads arrive at once. The fixed seed puts the small pearls in the same places in both
// pictures.
const std::vector<Ball>& Balls() {
  static const std::vector<Ball> balls = [] {
    std::vector<Ball> b = {
        {{0, 1.0, 0.4}, 1.0, FromSrgb8(236, 230, 222), 0.35},
        {{-2.0, 0.62, 1.2}, 0.62, FromSrgb8(220, 160, 60), 0.55},
        {{1.85, 0.72, 1.3}, 0.72, FromSrgb8(210, 86, 72), 0.3},
        {{-1.0, 0.36, -1.3}, 0.36, FromSrgb8(60, 180, 170), 0.5},
        {{0.95, 0.3, -1.5}, 0.3, FromSrgb8(236, 230, 222), 0.4},
    };
    Random scatter(808);
    for (int i = 0; i < 14; ++i) {
      const double x = scatter.Range(-4, 4), z = scatter.Range(-1.5f, 5), r = scatter.Range(0.08f, 0.16f);
      b.push_back({{x, r, z}, r, FromSrgb8(236, 232, 226), 0.4});
    }
    return b;
  }();
  return balls;
}

// Points from the scene towards the sun, so shadow rays can use it as it is.
const Vec3 SunDirection = Normalized({-0.35, 1.0, -0.25});

// Distance along the ray to the ball's near side, or -1 for a miss. As dir has unit length, the
// quadratic's leading term is 1 and drops out. From 5 units away, aimed at the centre of a ball of
// radius 1: b = -5, c = 24, disc = 1, t = 4. A ray that starts inside the ball counts as a miss,
// because only the nearer root is tried.
double HitBall(const Ball& ball, const Vec3& origin, const Vec3& dir) {
  const Vec3 oc = origin - ball.centre;
  const double b = Dot(oc, dir), c = Dot(oc, oc) - ball.radius * ball.radius;
  const double disc = b * b - c;
  if (disc < 0) return -1;
  const double t = -b - std::sqrt(disc);
  return t > 1e-4 ? t : -1;
}

// Light on the floor from the wavy surface far above: a net of caustics.
double Caustic(double x, double z) {
  const CellDistance a = TileCells(static_cast<float>(x / 6), static_cast<float>(z / 6), 14, 811);
  const CellDistance b = TileCells(static_cast<float>(x / 6 + 0.3), static_cast<float>(z / 6 + 0.7), 9, 812);
  // The light peaks where the two nearest cell points are equally far, along the cell borders, and
  // the cube thins the lines. The second net, shifted and half as strong, brings the sum to 1.5 at
  // most.
  return std::pow(1 - Smoothstep(0.0f, 0.25f, a.second - a.nearest), 3.0f) +
         0.5 * std::pow(1 - Smoothstep(0.0f, 0.25f, b.second - b.nearest), 3.0f);
}

// Any hit will do, at whatever distance, since the sun lies beyond all the balls.
bool InShadow(const Vec3& point) {
  for (const Ball& ball : Balls()) {
    if (HitBall(ball, point, SunDirection) > 0) return true;
  }
  return false;
}

// The open water: brighter towards the surface, with shafts of light.
LinearRgb Water(const Vec3& dir) {
  const double up = Clamp01(static_cast<float>(dir.y * 0.5 + 0.5));
  LinearRgb c = Mix(FromSrgb8(4, 18, 44), FromSrgb8(70, 160, 200), static_cast<float>(std::pow(up, 2.2)));
  const double shaft = std::pow(0.5 + 0.5 * std::sin(dir.x * 9 + dir.y * 3), 8) * up;
  return Add(c, Scale(FromSrgb8(120, 200, 220), static_cast<float>(0.3 * shaft)));
}

// The share of c that is kept falls with distance: about a half remains at 10 units.
LinearRgb Fog(const LinearRgb& c, double distance) {
  const float keep = static_cast<float>(std::exp(-distance * 0.07));
  return Mix(FromSrgb8(8, 40, 80), c, keep);
}

// Colour seen along a ray. The value 1e9 stands for no hit, for the balls and the floor alike; a
// ray that finds neither shows the water.
LinearRgb Trace(const Vec3& origin, const Vec3& dir, int depth) {
  double nearest = 1e9;
  const Ball* hit = nullptr;
  for (const Ball& ball : Balls()) {
    const double t = HitBall(ball, origin, dir);
    if (t > 0 && t < nearest) {
      nearest = t;
      hit = &ball;
    }
  }
  const double floorT = dir.y < 0 ? -origin.y / dir.y : 1e9;
  if (hit == nullptr && floorT >= 1e9) return Water(dir);
  if (hit == nullptr || floorT < nearest) {
    const Vec3 p = origin + dir * floorT;
    const double ripple = 0.5 + 0.5 * std::sin(p.x * 5 + 2 * std::sin(p.z * 1.3)) * std::sin(p.z * 4.2);
    LinearRgb sand = Mix(FromSrgb8(120, 104, 76), FromSrgb8(170, 150, 110), static_cast<float>(ripple));
    const double light = InShadow(p) ? 0.15 : 0.55 + 0.9 * Caustic(p.x, p.z);
    double occlusion = 1;
    for (const Ball& ball : Balls()) {
      const double d = std::hypot(p.x - ball.centre.x, p.z - ball.centre.z);
      // Darkens the sand around each ball's foot: a factor of 0.4 right under the centre, 0.78 at
      // 1.3 radii. The factors multiply, so the product stays above 0 however many balls are near.
      occlusion *= 1 - 0.6 * std::exp(-std::pow(d / (ball.radius * 1.3), 2));
    }
    sand = Scale(sand, static_cast<float>((0.18 + light) * occlusion));
    return Fog(sand, floorT);
  }
  const Vec3 p = origin + dir * nearest;
  const Vec3 n = Normalized(p - hit->centre);
  // The shadow ray starts slightly off the surface, so that rounding does not make the ball shadow
  // itself.
  const double diffuse = std::max(0.0, Dot(n, SunDirection)) * (InShadow(p + n * 1e-3) ? 0.2 : 1.0);
  const double sky = 0.5 + 0.5 * n.y;
  LinearRgb c = Scale(hit->colour, static_cast<float>(0.15 + 0.25 * sky + 0.75 * diffuse));
  const Vec3 reflected = dir - n * (2 * Dot(dir, n));
  // Schlick's approximation: for a mirror share of 0.35 and a cosine of 0.5 it gives 0.35 + 0.65 *
  // 0.03 = 0.37, and 1 at the very edge.
  const double fresnel = hit->mirror + (1 - hit->mirror) * std::pow(1 - std::max(0.0, -Dot(dir, n)), 5);
  // Depths 0 and 1 send a reflected ray and depth 2 does not, which ends the recursion between
  // facing balls after two bounces.
  if (depth < 2)
    c = Mix(
        c,
        Multiply(Trace(p + n * 1e-3, reflected, depth + 1), Add(Scale(hit->colour, 0.5f), LinearRgb{0.5f, 0.5f, 0.5f})),
        static_cast<float>(fresnel));
  const double specular = std::pow(std::max(0.0, Dot(reflected, SunDirection)), 60);
  // Added after the reflection is mixed in, so that the mix does not dim the sun's glint.
  c = Add(c, Scale(LinearRgb{1, 0.97f, 0.9f}, static_cast<float>(1.2 * specular)));
  return Fog(c, nearest);
}

// The camera frames the same 4:3 view whatever the pixel grid.
ColourImage RenderView(int width, int height) {
  const Vec3 eye{0.4, 1.6, -5.2}, target{0, 0.75, 0.6};
  const Vec3 forward = Normalized(target - eye);
  // The order of the factors makes right point to the screen's right; swapped, it would mirror the
  // picture and also turn up downwards.
  const Vec3 right = Normalized(Cross(Vec3{0, 1, 0}, forward));
  const Vec3 up = Cross(forward, right);
  constexpr double HalfHeight = 0.42;
  auto shade = [&](float x, float y) {
    const double sx = (2.0 * x / width - 1) * HalfHeight * 4 / 3;
    const double sy = (1 - 2.0 * y / height) * HalfHeight;
    return Trace(eye, Normalized(forward + right * sx + up * sy), 0);
  };
  // Bands of rows on a few threads; each band writes only its own rows.
  ColourImage image(width, height);
  constexpr int Bands = 4;
  std::vector<std::thread> threads;
  for (int band = 0; band < Bands; ++band) {
    threads.emplace_back([&, band] {
      // A band ends where the next begins, by the same formula, so no row is missed or done twice:
      // with 360 rows, band 1 takes 90 to 179.
      const int y0 = height * band / Bands, y1 = height * (band + 1) / Bands;
      // The part counts its rows from 0, so y0 is added to aim the rays at the band's place in the
      // whole view.
      const ColourImage part = RenderImage(width, y1 - y0, 2, [&](float x, float y) { return shade(x, y + y0); });
      for (int y = y0; y < y1; ++y) {
        for (int x = 0; x < width; ++x) image.At(x, y) = part.At(x, y - y0);
      }
    });
  }
  // The threads use this function's locals by reference, so all must finish before it returns.
  for (std::thread& thread : threads) thread.join();
  return image;
}

}  // namespace

void MakeHighlightArt(DataBlockSet& blocks) {
  const Palette palette = SeaFloorPalette();
  const PaletteMatcher matcher(palette);
  SetBlock(blocks, block::P8, palette.ToDac());
  SetBlock(blocks, block::V, DitherImage(RenderView(640, 480), matcher));
  SetBlock(blocks, block::Q, DitherImage(RenderView(360, 360), matcher));
}

}  // namespace content
