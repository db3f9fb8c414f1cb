// The machine as a whole: power-on state, interrupts from outside, the clock
// and what hosts and tests read of it.
#include "platform/machine.h"

#include "platform/machine_state.h"
#include "platform/scan_out.h"

namespace platform {
namespace {

// Assigns each unit in place instead of building a new Machine, because callers hold references to
// it and ResetMachine holds its lock during the call. The clock is detached, not stopped; that
// stays with its owner.
void PowerOn(Machine& machine) {
  machine.misc = {};
  machine.inputStatus = {};
  machine.graphics = {};
  machine.sequencer = {};
  machine.crtc = {};
  machine.dac = {};
  machine.vbe = {};
  ClearVbeFrame(machine.memory);
  // Comes after the unit resets, which would otherwise wipe the registers that the mode set loads.
  SetBiosMode(machine, 0x03);
  machine.interrupts = {};
  InstallPowerOnVectors(machine.interrupts);
  ResetDosMemory(machine.dos);
  machine.timerRate = PowerOnTimerRate;
  machine.clock = nullptr;
  // Cleared near the end so that nothing the steps above may have counted survives the reset.
  machine.counters = {};
  machine.tracing = false;
  machine.trace.clear();
}

}  // namespace

// The first call builds the machine; the language makes other threads wait until that
// initialization is done.
Machine& TheMachine() {
  // Never destroyed: a clock's thread may still reach it while the process exits.
  static Machine* const machine = [] {
    auto* created = new Machine;
    // Works on the new object directly. Nothing PowerOn calls may go through TheMachine(), and so
    // not through OutPort8 either, because that would re-enter the static's own initialization.
    PowerOn(*created);
    return created;
  }();
  return *machine;
}

void ResetMachine() {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  // Holding the lock throughout keeps a timer interrupt from another thread from running on a
  // half-reset machine.
  PowerOn(machine);
}

// Runs the handler on the calling thread. The lock is recursive, so the handler's own port and
// memory calls can take it again.
void RaiseInterrupt(uint8_t vector) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  // A copy, so a handler may put another routine on its own vector while it runs. Any uint8_t fits
  // the 256 entries.
  const InterruptHandler handler = machine.interrupts.vectors[vector];
  if (handler.routine != nullptr) handler.routine();
}

void PressKey(uint8_t scanCode) {
  Machine& machine = TheMachine();
  // Taken here as well as in RaiseInterrupt, so that a second key from another thread cannot
  // replace the latch before the handler has read the first.
  InterruptsDisabled guard(machine.lock);
  machine.interrupts.keyboardLatch = scanCode;
  RaiseInterrupt(KeyboardVector);
}

std::recursive_mutex& InterruptLock() { return TheMachine().lock; }

// Swaps an atomic pointer without the machine lock. A time point on another thread may already
// have loaded the old clock, so that clock must outlive such a call.
void SetClock(Clock* clock) { TheMachine().clock = clock; }

Clock* InstalledClock() { return TheMachine().clock.load(); }

void ScanOut(uint8_t* pixels, ScanOutFrame& frame) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  ScanOutMachine(machine, pixels, frame);
}

void DescribeScanOut(ScanOutFrame& frame) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  DescribeScanOutMachine(machine, frame);
}

MachineCounters Counters() {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  return machine.counters;
}

void SetVbeSettings(const VbeSettings& settings) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  // The settings are part of the VBE state, so ResetMachine puts them back to their defaults and a
  // host has to set them again afterwards.
  machine.vbe.settings = settings;
}

VbeSettings CurrentVbeSettings() {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  return machine.vbe.settings;
}

uint8_t MiscOutputRegister() {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  return machine.misc.value;
}

uint8_t SequencerRegister(uint8_t index) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  return SequencerRegisterAt(machine.sequencer, index);
}

uint8_t CrtcRegister(uint8_t index) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  return CrtcRegisterAt(machine.crtc, index);
}

std::array<uint8_t, 768> DacPalette() {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  return machine.dac.palette;
}

uint8_t KeyboardLatch() {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  return machine.interrupts.keyboardLatch;
}

bool VbeModeActive() {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  return machine.vbe.modeActive;
}

uint16_t VbeWindowPosition(int window) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  // The mask keeps the index inside the two entries: 2 reads window 0 again.
  return machine.vbe.windowPosition[window & 1];
}

const uint8_t* VideoPlane(int plane) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  // Settles the planes before handing out the pointer, as ScanOutMachine does before it reads
  // them.
  SettlePlanes(machine.memory);
  return machine.memory.planes[plane & 3];
}

const uint8_t* VbeFrame() { return TheMachine().memory.vbeFrame; }

void SetPortTrace(bool on) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  machine.tracing = on;
  // Runs for off as well as on, so take the trace before switching it off.
  machine.trace.clear();
}

std::vector<PortWrite> TakePortTrace() {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  std::vector<PortWrite> taken;
  // The swap leaves an empty trace behind and does not touch the tracing flag, so recording goes
  // on without a gap.
  taken.swap(machine.trace);
  return taken;
}

}  // namespace platform
