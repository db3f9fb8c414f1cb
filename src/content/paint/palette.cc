/*
 * Builds a palette of at most 256 linear colours and finds the entry that looks closest to a given
 * colour. Ramps and single colours are appended, and the index returned is the entry's place for
 * good. The matcher copies the palette as the DAC would show it, so its distances include the
 * 6-bit rounding.
 */
#include "content/paint/palette.h"

#include <stdexcept>

namespace content {

// The one black entry takes index 0, so the first ramp or colour added starts at 1.
Palette::Palette() : entries_{LinearRgb{}} {}

int Palette::AddRamp(int count, std::initializer_list<RampStop> stops) {
  const int first = Size();
  if (first + count > 256) throw std::logic_error("palette has more than 256 entries");
  const std::vector<RampStop> list(stops);
  for (int i = 0; i < count; ++i) {
    const float at = count == 1 ? 0.0f : static_cast<float>(i) / (count - 1);
    // Finds the pair of stops around `at`. Stops must be in ascending order and there must be at
    // least one. With stops at 0, 0.5 and 1, the position 0.75 gives k = 1 and an amount of 0.5.
    size_t k = 0;
    while (k + 2 < list.size() && at > list[k + 1].at) ++k;
    const RampStop& a = list[k];
    const RampStop& b = list.size() > 1 ? list[k + 1] : list[k];
    const float span = b.at - a.at;
    float amount = span > 0 ? (at - a.at) / span : 0.0f;
    // Positions outside the stops take the colour of the end stop instead of running past it.
    amount = amount < 0 ? 0 : (amount > 1 ? 1 : amount);
    const OkLab la = ToOkLab(a.colour), lb = ToOkLab(b.colour);
    entries_.push_back(Clamp(
        FromOkLab({la.l + (lb.l - la.l) * amount, la.a + (lb.a - la.a) * amount, la.b + (lb.b - la.b) * amount})));
  }
  return first;
}

int Palette::AddColour(const LinearRgb& colour) {
  if (Size() >= 256) throw std::logic_error("palette has more than 256 entries");
  entries_.push_back(Clamp(colour));
  return Size() - 1;
}

LinearRgb Palette::Shown(int index) const {
  const LinearRgb& c = entries_[index];
  return {FromDac(content::ToDac(c.r)), FromDac(content::ToDac(c.g)), FromDac(content::ToDac(c.b))};
}

std::vector<uint8_t> Palette::ToDac() const {
  std::vector<uint8_t> dac(768, 0);
  for (int i = 0; i < Size(); ++i) {
    dac[3 * i] = content::ToDac(entries_[i].r);
    dac[3 * i + 1] = content::ToDac(entries_[i].g);
    dac[3 * i + 2] = content::ToDac(entries_[i].b);
  }
  return dac;
}

// A snapshot: entries added to the palette later are not seen. All entries are stored, also those
// before `first`, so palette indices work unchanged in Lab and Shown.
PaletteMatcher::PaletteMatcher(const Palette& palette, int first) : first_(first) {
  for (int i = 0; i < palette.Size(); ++i) {
    shown_.push_back(palette.Shown(i));
    labs_.push_back(ToOkLab(shown_.back()));
  }
}

// On equal distances the lowest index wins. first_ must be below Size(), as its entry is read
// before the loop.
int PaletteMatcher::Nearest(const OkLab& lab) const {
  int best = first_;
  float bestDistance = DistanceSquared(lab, labs_[first_]);
  for (int i = first_ + 1; i < Size(); ++i) {
    const float d = DistanceSquared(lab, labs_[i]);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

}  // namespace content
