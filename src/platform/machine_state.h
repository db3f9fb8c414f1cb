// The one virtual PC of the process: every unit's state in one record, and
// the lock that stands for "interrupts disabled". Only the platform's own
// files see it; the show goes through pc.h, hosts and tests through machine.h.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/crt_controller.h"
#include "platform/dac.h"
#include "platform/dos_extender.h"
#include "platform/general_registers.h"
#include "platform/interrupts.h"
#include "platform/machine.h"
#include "platform/sequencer.h"
#include "platform/video_bios.h"
#include "platform/video_memory.h"

namespace platform {

struct Machine {
  std::recursive_mutex lock;
  MiscOutput misc;
  InputStatus inputStatus;
  GraphicsController graphics;
  SequencerRegisters sequencer;
  CrtcRegisters crtc;
  DacRegisters dac;
  VideoMemory memory;
  VbeState vbe;
  InterruptState interrupts;
  DosMemory dos;
  std::atomic<double> timerRate{PowerOnTimerRate};
  std::atomic<Clock*> clock{nullptr};
  MachineCounters counters;
  bool tracing = false;
  std::vector<PortWrite> trace;
};

Machine& TheMachine();

using InterruptsDisabled = std::lock_guard<std::recursive_mutex>;

}  // namespace platform
