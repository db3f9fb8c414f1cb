/*
 * Builds the kick from a decaying sine sweep and the sync instruments from silence, then stores
 * each at the index one below its number.
 */
#include "content/song_instruments.h"

#include <cmath>

#include "content/song_arrangement.h"

namespace content {
namespace {

XmInstrument Kick() {
  XmInstrument instrument;
  instrument.name = "kick";
  XmSample sample;
  sample.name = "kick";
  sample.sixteenBit = true;
  sample.relativeNote = 24;
  double phase = 0;
  constexpr double Rate = 33452.0;
  for (int i = 0; i < 8000; ++i) {
    const double t = i / Rate;
    // The pitch falls from 170 Hz towards 50 Hz, so the phase is summed frame by frame; t times
    // the current frequency would trace a different sweep.
    phase += 2 * 3.1415926535 * (50 + 120 * std::exp(-t / 0.03)) / Rate;
    sample.frames.push_back(static_cast<int16_t>(std::lround(28000 * std::sin(phase) * std::exp(-t / 0.2))));
  }
  instrument.samples.push_back(sample);
  return instrument;
}

XmInstrument SyncInstrument(int number) {
  XmInstrument instrument;
  instrument.name = "sync " + std::to_string(number);
  XmSample sample;
  sample.name = "silence";
  // The frames themselves are silent because the score puts each cue's parameter in the volume
  // column.
  sample.frames.assign(16, 0);
  sample.volume = 0;
  instrument.samples.push_back(sample);
  return instrument;
}

}  // namespace

std::vector<XmInstrument> SongInstruments() {
  std::vector<XmInstrument> instruments(LastSyncInstrument);
  instruments[SongInstrument::Kick - 1] = Kick();
  for (int number = FirstSyncInstrument; number <= LastSyncInstrument; ++number)
    instruments[number - 1] = SyncInstrument(number);
  return instruments;
}

}  // namespace content
