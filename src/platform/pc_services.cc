// The services of pc.h other than the port bus: interrupt vectors, the timer
// rate, video memory writes, the video BIOS, the DPMI host and the time points.
#include <algorithm>

#include "platform/machine_state.h"

namespace platform {
namespace {

// Where a write into the A0000h window goes in the current memory mode.
WindowRoute CurrentRoute(const Machine& machine) {
  // The VBE test comes first because SetVbeMode leaves the sequencer alone, so chain-4 can still
  // read as set from an earlier mode 13h. Window A alone places the write, and its position counts
  // in steps: position 2 with 64 KB steps starts at frame byte 131072.
  if (machine.vbe.modeActive) {
    return {WindowRoute::Kind::VbeFrame, 0, machine.vbe.windowPosition[0] * WindowStepBytes(machine.vbe.settings)};
  }
  if (Chain4(machine.sequencer)) return {WindowRoute::Kind::Chain4, 0, 0};
  return {WindowRoute::Kind::Planes, machine.sequencer.mapMask, 0};
}

struct WindowPart {
  uint32_t windowOffset;  // first window byte written
  uint32_t skipped;       // bytes of the block before the window
  uint32_t count;         // bytes inside the window
};

// The part of a block write at [address, address + count) that falls into the window.
WindowPart ClipToWindow(uint32_t address, uint32_t count) {
  // The sums are 64-bit so that a block near the top of the address space does not wrap: FFFFFFF0h
  // plus 20h bytes would otherwise end at 10h.
  const uint64_t start = address;
  const uint64_t end = start + count;
  const uint64_t windowEnd = uint64_t{VideoWindowAddress} + VideoWindowSize;
  const uint64_t first = std::max<uint64_t>(start, VideoWindowAddress);
  const uint64_t last = std::min(end, windowEnd);
  // An empty block, or one wholly outside the window, yields a zero count, which WriteBlock takes
  // as nothing to write. Sixteen bytes at 9FFF8h yield window offset 0, 8 bytes skipped and 8
  // written.
  if (first >= last) return {0, 0, 0};
  return {static_cast<uint32_t>(first - VideoWindowAddress), static_cast<uint32_t>(first - start),
          static_cast<uint32_t>(last - first)};
}

template <typename Write>
void WriteBlock(uint32_t address, uint32_t count, Write write) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  const WindowPart part = ClipToWindow(address, count);
  machine.counters.strayVideoWrites += count - part.count;
  if (part.count > 0) write(machine.memory, CurrentRoute(machine), part);
}

void SetLow16(uint32_t& reg, uint16_t value) { reg = (reg & 0xFFFF0000u) | value; }

}  // namespace

InterruptHandler GetVector(uint8_t vector) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  return machine.interrupts.vectors[vector];
}

void SetVector(uint8_t vector, InterruptHandler handler) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  machine.interrupts.vectors[vector] = handler;
}

// The routine runs with the machine lock held, so other threads that take this lock wait until it
// returns. A handler without a routine is skipped.
void CallHandler(InterruptHandler handler) {
  InterruptsDisabled guard(TheMachine().lock);
  if (handler.routine != nullptr) handler.routine();
}

void SetTimerRate(double ticksPerSecond) {
  Machine& machine = TheMachine();
  machine.timerRate = ticksPerSecond;
  // The rate is stored before the clock is told, so a clock that reads TimerRate() in response
  // gets the new value. Without a clock the rate is just kept.
  if (Clock* clock = machine.clock.load()) clock->TimerRateChanged();
}

double TimerRate() { return TheMachine().timerRate.load(); }

void WriteVideoMemory(uint32_t address, const void* source, uint32_t count) {
  const auto* bytes = static_cast<const uint8_t*>(source);
  WriteBlock(address, count, [bytes](VideoMemory& memory, const WindowRoute& route, const WindowPart& part) {
    WriteWindow(memory, route, part.windowOffset, bytes + part.skipped, part.count);
  });
}

void MoveVideoDwords(uint32_t address, const uint32_t* source, uint32_t count) {
  const uint32_t bytes = count * 4;
  WriteBlock(address, bytes, [source](VideoMemory& memory, const WindowRoute& route, const WindowPart& part) {
    // Clipping can cut the block inside a dword: starting at 9FFFEh skips 2 bytes, and no source
    // dword begins there, so the rest goes out as bytes. A skip of 8 simply starts at source[2].
    // part.count stays in bytes on both paths.
    if (part.skipped % 4 == 0) {
      WriteWindowDwords(memory, route, part.windowOffset, source + part.skipped / 4, part.count);
      return;
    }
    const auto* raw = reinterpret_cast<const uint8_t*>(source);
    WriteWindow(memory, route, part.windowOffset, raw + part.skipped, part.count);
  });
}

void FillVideoMemory(uint32_t address, uint8_t value, uint32_t count) {
  WriteBlock(address, count, [value](VideoMemory& memory, const WindowRoute& route, const WindowPart& part) {
    FillWindow(memory, route, part.windowOffset, value, part.count);
  });
}

void VideoInterrupt(Registers& registers) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  // The null buffer makes mode information (4F01h) fail on this path, since that service has
  // nowhere to put its block.
  VideoCall call{static_cast<uint16_t>(registers.eax), static_cast<uint16_t>(registers.ebx),
                 static_cast<uint16_t>(registers.ecx), static_cast<uint16_t>(registers.edx), nullptr};
  RunVideoBios(machine, call);
  // AX and DX are the only registers the BIOS services change, and the upper halves of EAX and EDX
  // survive.
  SetLow16(registers.eax, call.ax);
  SetLow16(registers.edx, call.dx);
}

bool SimulateRealModeInterrupt(uint8_t interrupt, RealModeRegisters& registers) {
  constexpr uint8_t VideoBiosInterrupt = 0x10;
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  if (interrupt != VideoBiosInterrupt) {
    ++machine.counters.unknownServices;
    return false;
  }
  // Real-mode addressing: segment times 16 plus a 16-bit offset, so 1234h:0010h is 12350h. The
  // upper half of EDI is masked off because it is no part of DI.
  const uint32_t linear = registers.es * 16u + (registers.edi & 0xFFFF);
  // All 256 bytes must fit, as FillModeInformation clears the whole block before filling it. If
  // they do not, only the call that needs the buffer fails; the others still run.
  uint8_t* buffer = linear + VbeModeInfoBytes <= ConventionalMemoryBytes ? machine.dos.bytes + linear : nullptr;
  VideoCall call{static_cast<uint16_t>(registers.eax), static_cast<uint16_t>(registers.ebx),
                 static_cast<uint16_t>(registers.ecx), static_cast<uint16_t>(registers.edx), buffer};
  RunVideoBios(machine, call);
  SetLow16(registers.eax, call.ax);
  SetLow16(registers.edx, call.dx);
  return true;
}

uint16_t AllocateDosMemory(uint16_t paragraphs) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  return AllocateDosBlock(machine.dos, paragraphs);
}

void FreeDosMemory(uint16_t segment) {
  Machine& machine = TheMachine();
  InterruptsDisabled guard(machine.lock);
  FreeDosBlock(machine.dos, segment);
}

uint8_t* ConventionalMemory(uint32_t linearAddress) {
  return linearAddress < ConventionalMemoryBytes ? TheMachine().dos.bytes + linearAddress : nullptr;
}

void FrameCompleted() {
  if (Clock* clock = TheMachine().clock.load()) clock->FrameCompleted();
}

void WaitTurn() {
  // The machine lock is not taken here, so a clock that sleeps in its turn does not keep the timer
  // thread from raising its vector.
  if (Clock* clock = TheMachine().clock.load()) clock->WaitTurn();
}

}  // namespace platform
