/*
 * Keeps the VGA sequencer registers behind an index and data pair: the index written last decides
 * which register data reads and writes reach.
 */
#include "platform/sequencer.h"

namespace platform {
namespace {

// Position is the register number, so the order must stay 00h to 04h.
constexpr uint8_t SequencerRegisters::*SequencerFields[SequencerRegisterCount] = {
    &SequencerRegisters::reset, &SequencerRegisters::clockingMode, &SequencerRegisters::mapMask,
    &SequencerRegisters::characterMap, &SequencerRegisters::memoryMode};

}  // namespace

void WriteSequencerIndex(SequencerRegisters& sequencer, uint8_t value) { sequencer.index = value; }

void WriteSequencerData(SequencerRegisters& sequencer, uint8_t value) {
  if (sequencer.index < SequencerRegisterCount) sequencer.*SequencerFields[sequencer.index] = value;
}

uint8_t ReadSequencerData(const SequencerRegisters& sequencer) {
  return SequencerRegisterAt(sequencer, sequencer.index);
}

uint8_t SequencerRegisterAt(const SequencerRegisters& sequencer, uint8_t index) {
  return index < SequencerRegisterCount ? sequencer.*SequencerFields[index] : 0xFF;
}

void LoadSequencer(SequencerRegisters& sequencer, const std::array<uint8_t, SequencerRegisterCount>& values) {
  for (int i = 0; i < SequencerRegisterCount; ++i) sequencer.*SequencerFields[i] = values[i];
  // Leaves the index at 4, as writing the registers in turn would, so a data access before the
  // next index write reaches memoryMode.
  sequencer.index = SequencerRegisterCount - 1;
}

}  // namespace platform
