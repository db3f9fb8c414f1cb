// Small Extended Modules for the kit's and the writer's tests, built in code.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "content/song/xm_module.h"

namespace kit_test {

// One instrument with a looped 8-bit square wave of the given default volume.
inline content::XmInstrument ToneInstrument(uint8_t volume) {
  content::XmInstrument instrument;
  instrument.name = "tone";
  content::XmSample sample;
  sample.name = "square";
  for (int i = 0; i < 64; ++i) sample.frames.push_back(i < 32 ? 100 : -100);
  sample.loop = content::XmLoop::Forward;
  sample.loopStart = 0;
  sample.loopLength = 64;
  sample.volume = volume;
  instrument.samples.push_back(sample);
  return instrument;
}

// A module of `channels` channels with one pattern of `rows` empty rows and
// 71 instruments: instrument k has default volume k - 1 for k up to 65, and
// the sync instruments 65-71 have default volumes 10, 11, ... 16.
inline content::XmModule SyncTestModule(int rows = 16, int channels = 14) {
  content::XmModule module;
  module.name = "kit test";
  module.channels = channels;
  module.orders = {0};
  module.patterns.push_back(module.EmptyPattern(rows));
  for (int k = 1; k <= 71; ++k)
    module.instruments.push_back(ToneInstrument(static_cast<uint8_t>(k < 65 ? k - 1 : 10 + (k - 65))));
  return module;
}

inline content::XmCell Cell(uint8_t note, uint8_t instrument, uint8_t volume = 0, uint8_t effect = 0,
                            uint8_t parameter = 0) {
  return content::XmCell{note, instrument, volume, effect, parameter};
}

}  // namespace kit_test
