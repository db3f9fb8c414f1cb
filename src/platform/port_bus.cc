// The I/O port bus: which unit answers which port. Ports nobody answers are
// counted; reads of them float high (0xFF), as on the ISA bus.
#include "platform/machine_state.h"
#include "platform/pc.h"

namespace platform {
namespace {

constexpr uint16_t InterruptControllerCommandPort = 0x20;
constexpr uint16_t KeyboardDataPort = 0x60;

constexpr uint8_t EndOfInterruptCommand = 0x20;
constexpr uint8_t FloatingBus = 0xFF;

bool ReadRetrace(Machine& machine) {
  // Without a clock the bit flips on each read (0, 1, 0, 1, ...), so a loop polling for either
  // state ends after at most two reads instead of hanging.
  if (Clock* clock = machine.clock.load()) return clock->ReadRetrace();
  const bool inRetrace = machine.inputStatus.nextRetrace;
  machine.inputStatus.nextRetrace = !inRetrace;
  return inRetrace;
}

// One byte written to a port, the machine already locked.
void WritePort(Machine& machine, uint16_t port, uint8_t value) {
  // Traced before decoding, so the trace also holds writes to ports that no unit answers.
  if (machine.tracing) machine.trace.push_back({port, value});
  switch (port) {
    case InterruptControllerCommandPort:
      // Other command bytes to this port are dropped without being counted.
      if (value == EndOfInterruptCommand) ++machine.counters.endOfInterrupts;
      break;
    case MiscOutputWritePort: WriteMiscOutput(machine.misc, value); break;
    case SequencerIndexPort: WriteSequencerIndex(machine.sequencer, value); break;
    case SequencerDataPort: WriteSequencerData(machine.sequencer, value); break;
    case DacWriteIndexPort: WriteDacIndex(machine.dac, value); break;
    case DacDataPort: WriteDacData(machine.dac, value); break;
    case CrtcIndexPort: WriteCrtcIndex(machine.crtc, value); break;
    case CrtcDataPort: WriteCrtcData(machine.crtc, value); break;
    default:
      ++machine.counters.unknownPortWrites;
      machine.counters.lastUnknownPort = port;
      break;
  }
}

}  // namespace

uint8_t InPort8(uint16_t port) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  switch (port) {
    // Reading leaves the latch as it is, so repeated reads return the same byte until the latch is
    // next set.
    case KeyboardDataPort: return machine.interrupts.keyboardLatch;
    case SequencerIndexPort: return machine.sequencer.index;
    case SequencerDataPort: return ReadSequencerData(machine.sequencer);
    case DacWriteIndexPort: return ReadDacIndex(machine.dac);
    case CrtcIndexPort: return machine.crtc.index;
    case CrtcDataPort: return ReadCrtcData(machine.crtc);
    case InputStatus1Port: return InputStatusValue(ReadRetrace(machine));
    default:
      ++machine.counters.unknownPortReads;
      // Reads and writes share this field; it names the latest unanswered port of either kind.
      machine.counters.lastUnknownPort = port;
      return FloatingBus;
  }
}

void OutPort8(uint16_t port, uint8_t value) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  WritePort(machine, port, value);
}

void OutPortBytes(uint16_t port, const uint8_t* bytes, uint32_t count) {
  Machine& machine = TheMachine();
  // One lock covers the whole run, so port writes from an interrupt handler on another thread
  // cannot land between two bytes of, say, a palette upload.
  InterruptsDisabled guard(machine.lock);
  for (uint32_t i = 0; i < count; ++i) WritePort(machine, port, bytes[i]);
}

void OutPort16(uint16_t port, uint16_t value) {
  // Held across both halves to keep an index and data pair together. OutPort8 takes the same lock
  // again, so the lock has to be one its owner can re-enter.
  InterruptsDisabled guard(TheMachine().lock);
  // The low byte must go first, since it selects the register the high byte fills: 0F02h to port
  // 3C4h selects register 2, then sets the map mask to 0Fh.
  OutPort8(port, static_cast<uint8_t>(value));
  OutPort8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

}  // namespace platform
