/*
 * Synthesizes the song's instruments and puts them in a list indexed by XM number. Waves become
 * 16-bit samples through Drum for one-shot sounds or LoopedSample for held ones, and Tonal adds
 * the volume envelope and fadeout. SongInstruments places the results, then fills the sync range
 * with silent samples named after their commands.
 */
#include "content/song/song_instruments.h"

#include <cmath>
#include <string>
#include <utility>

#include "content/song/song_arrangement.h"
#include "content/song/synth_drums.h"
#include "content/song/synth_voice.h"

namespace content {
namespace {

constexpr double SamplePeak = 0.92;
constexpr double RiserPeak = 0.45;  // the sweep rises to full volume

// The instrument and its single sample share the name, so it is copied once before being moved.
XmInstrument OneSample(std::string name, XmSample sample) {
  XmInstrument instrument;
  instrument.name = name;
  sample.name = std::move(name);
  instrument.samples.push_back(std::move(sample));
  return instrument;
}

XmInstrument Drum(std::string name, const std::vector<double>& wave) {
  XmSample sample;
  sample.sixteenBit = true;
  sample.frames = NormalizedFrames(wave, SamplePeak);
  sample.relativeNote = TonalRelativeNote;
  return OneSample(std::move(name), std::move(sample));
}

// The whole wave is the loop, so its end has to run smoothly into its start.
XmSample LoopedSample(const std::vector<double>& wave) {
  XmSample sample;
  sample.sixteenBit = true;
  sample.frames = NormalizedFrames(wave, SamplePeak);
  sample.loop = XmLoop::Forward;
  sample.loopStart = 0;
  sample.loopLength = static_cast<uint32_t>(sample.frames.size());
  sample.relativeNote = TonalRelativeNote;
  return sample;
}

// An envelope held at its last point until key-off, then faded out.
XmEnvelope Sustained(std::vector<XmEnvelopePoint> points) {
  // The points must not be empty: the sustain index is the last one, so four points give 3.
  XmEnvelope envelope;
  envelope.sustainPoint = static_cast<uint8_t>(points.size() - 1);
  envelope.sustain = true;
  envelope.points = std::move(points);
  return envelope;
}

// Without a sustain point the envelope runs on by itself, so the last point should be at 0 for the
// note to die away without a key-off.
XmEnvelope Decaying(std::vector<XmEnvelopePoint> points) {
  XmEnvelope envelope;
  envelope.points = std::move(points);
  return envelope;
}

XmInstrument Tonal(std::string name, const std::vector<double>& wave, XmEnvelope envelope, uint16_t fadeout) {
  XmInstrument instrument = OneSample(std::move(name), LoopedSample(wave));
  instrument.volumeEnvelope = std::move(envelope);
  instrument.fadeout = fadeout;
  return instrument;
}

// A warm sawtooth with a strong fundamental.
XmInstrument Bass() {
  // The factor 1.6 lifts the fundamental to about 1.43 against 0.40 for the second harmonic, and
  // the exponential dulls the upper ones.
  const auto wave =
      HarmonicLoop(PeriodFrames, {1}, 32, [](int h) { return (h == 1 ? 1.6 : 1.0) / h * std::exp(-h / 9.0); });
  return Tonal("bass", wave, Sustained({{0, 64}, {6, 50}, {24, 38}, {80, 30}}), 0x600);
}

// Three detuned soft saws over a long loop: 127, 128 and 129 periods.
XmInstrument Pad() {
  // Whole numbers of periods let all three saws meet the loop point without a click. One period in
  // 128 is a detuning of about 13 cents.
  const auto wave =
      HarmonicLoop(PeriodFrames * 128, {127, 128, 129}, 12, [](int h) { return 1.0 / h * std::exp(-h / 4.0); });
  return Tonal("pad", wave, Sustained({{0, 0}, {30, 48}, {60, 56}, {100, 50}}), 0x180);
}

// Between a square and a saw, with a slow automatic vibrato.
XmInstrument Lead() {
  // Even harmonics at 0.55 of their sawtooth strength sit between a square, which has none, and a
  // full saw.
  const auto wave = HarmonicLoop(PeriodFrames, {1}, 16, [](int h) { return (h % 2 == 1 ? 1.0 : 0.55) / h; });
  XmInstrument instrument = Tonal("lead", wave, Sustained({{0, 0}, {2, 64}, {12, 50}, {50, 44}}), 0x400);
  instrument.vibratoType = 0;
  instrument.vibratoSweep = 64;
  instrument.vibratoDepth = 3;
  instrument.vibratoRate = 12;
  return instrument;
}

// Odd harmonics at 1/h make a square wave. The envelope reaches 0 at tick 40, which is 0.8 seconds
// at 125 bpm.
XmInstrument Pluck() {
  const auto wave = HarmonicLoop(PeriodFrames, {1}, 15, [](int h) { return h % 2 == 1 ? 1.0 / h : 0.0; });
  return Tonal("pluck", wave, Decaying({{0, 64}, {4, 40}, {16, 16}, {40, 0}}), 0);
}

XmInstrument Bell() {
  // The harmonic count passed here must match the length of Partials, which is indexed by h - 1.
  const auto wave = HarmonicLoop(PeriodFrames, {1}, 5, [](int h) {
    constexpr double Partials[] = {1.0, 0.45, 0.12, 0.0, 0.22};
    return Partials[h - 1];
  });
  return Tonal("bell", wave, Decaying({{0, 64}, {10, 36}, {60, 16}, {160, 4}, {240, 0}}), 0);
}

XmInstrument Riser() {
  XmSample sample = LoopedSample(RiserNoiseLoop());
  // The quieter frames replace those LoopedSample made, while its loop length stays, so both must
  // have the same number of frames.
  sample.frames = NormalizedFrames(RiserNoiseLoop(), RiserPeak);
  sample.volume = 8;
  return OneSample("riser", std::move(sample));
}

// The number maps back to a command: with 65 as the first, 67 gives 0x42 and the name "sync
// SetFade".
XmInstrument SyncInstrument(int number) {
  XmSample sample;
  sample.frames.assign(16, 0);
  sample.volume = 0;
  return OneSample("sync " + std::string(SyncCommandName(0x40 + number - FirstSyncInstrument)), sample);
}

}  // namespace

std::vector<XmInstrument> SongInstruments() {
  // Sized for the highest sync instrument up front, so numbers that are never set stay as empty
  // instruments and the later ones keep their places.
  std::vector<XmInstrument> instruments(LastSyncInstrument);
  auto set = [&](uint8_t number, XmInstrument instrument) { instruments[number - 1] = std::move(instrument); };
  set(SongInstrument::Kick, Drum("kick", KickWave()));
  set(SongInstrument::Snare, Drum("snare", SnareWave()));
  set(SongInstrument::ClosedHat, Drum("closed hat", HatWave(0.025, 0.12)));
  set(SongInstrument::OpenHat, Drum("open hat", HatWave(0.14, 0.45)));
  set(SongInstrument::Crash, Drum("crash", CrashWave()));
  set(SongInstrument::Tom, Drum("tom", TomWave()));
  set(SongInstrument::Bass, Bass());
  set(SongInstrument::Pad, Pad());
  set(SongInstrument::Lead, Lead());
  set(SongInstrument::Pluck, Pluck());
  set(SongInstrument::Bell, Bell());
  set(SongInstrument::Riser, Riser());
  for (int number = FirstSyncInstrument; number <= LastSyncInstrument; ++number)
    set(static_cast<uint8_t>(number), SyncInstrument(number));
  return instruments;
}

}  // namespace content
