// The virtual PC: the services the show calls where it would touch hardware,
// DOS or the DOS extender. Everything the show does to the machine goes
// through this header; the devices behind it live in the other files of this
// folder and are reached by hosts and tests through platform/machine.h.
#pragma once

#include <cstdint>
#include <mutex>

namespace platform {

// ---- I/O ports -------------------------------------------------------------
uint8_t InPort8(uint16_t port);
void OutPort8(uint16_t port, uint8_t value);
// A 16-bit OUT: the low byte goes to `port`, the high byte to `port + 1`
// (how the CRT controller takes index and value in one write).
void OutPort16(uint16_t port, uint16_t value);
// REP OUTSB: `count` bytes written to `port` one after another, as that many
// OutPort8 calls would write them, with interrupts held off for the block
// (how a handler, already running with them disabled, uploads a palette).
void OutPortBytes(uint16_t port, const uint8_t* bytes, uint32_t count);

// The VGA's ports, as the card answers them.
constexpr uint16_t MiscOutputWritePort = 0x3C2;
constexpr uint16_t SequencerIndexPort = 0x3C4;
constexpr uint16_t SequencerDataPort = 0x3C5;
constexpr uint16_t DacWriteIndexPort = 0x3C8;
constexpr uint16_t DacDataPort = 0x3C9;
constexpr uint16_t CrtcIndexPort = 0x3D4;
constexpr uint16_t CrtcDataPort = 0x3D5;
constexpr uint16_t InputStatus1Port = 0x3DA;
constexpr uint8_t VerticalRetraceBit = 0x08;  // of input status register 1, set in the retrace

// ---- Interrupt vectors -----------------------------------------------------
// The stand-in for a selector:offset handler address: a routine that can be
// saved, compared, restored and chained to.
struct InterruptHandler {
  void (*routine)() = nullptr;
  friend bool operator==(const InterruptHandler&, const InterruptHandler&) = default;
};

InterruptHandler GetVector(uint8_t vector);
void SetVector(uint8_t vector, InterruptHandler handler);
// Runs a handler found on a vector (chaining). Called from inside a handler,
// with interrupts already disabled.
void CallHandler(InterruptHandler handler);
// The "interrupts disabled" lock (recursive): holding it is the show's CLI,
// letting go its STI. Handlers run under it; every port and memory access
// and the scan-out take it. A host may hold it to read several pieces of
// state at once.
std::recursive_mutex& InterruptLock();

constexpr uint8_t TimerVector = 8;
constexpr uint8_t KeyboardVector = 9;

// The programmable interval timer's rate for vector 8, as a divisor of its
// 1,193,180 Hz input clock (what a kit writes to ports 43h and 40h).
constexpr double TimerInputHz = 1193180.0;
void SetTimerRate(double ticksPerSecond);
double TimerRate();

// ---- Video memory ----------------------------------------------------------
// Physical address of the VGA window; ScreenBase of the show points here.
constexpr uint32_t VideoWindowAddress = 0xA0000;
constexpr uint32_t VideoWindowSize = 0x10000;

// Writes `count` bytes in ascending address order into the window, each
// routed as the VGA's current memory mode routes a CPU write (chain-4,
// planes selected by the map mask, or the VBE bank).
void WriteVideoMemory(uint32_t address, const void* source, uint32_t count);
// A block of 32-bit moves (the show's frame copy): `count` dwords.
void MoveVideoDwords(uint32_t address, const uint32_t* source, uint32_t count);
void FillVideoMemory(uint32_t address, uint8_t value, uint32_t count);

// ---- BIOS and DOS extender services ----------------------------------------
// Protected-mode register image for a software interrupt.
struct Registers {
  uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0, esi = 0, edi = 0;
  uint16_t es = 0, ds = 0;
};

// Interrupt 10h, the video BIOS (function 00h set mode; VBE 4F02h, 4F05h).
void VideoInterrupt(Registers& registers);

// The real-mode register image of the DPMI "simulate real-mode interrupt"
// call, in its documented order.
struct RealModeRegisters {
  uint32_t edi = 0, esi = 0, ebp = 0, reserved = 0, ebx = 0, edx = 0, ecx = 0, eax = 0;
  uint16_t flags = 0, es = 0, ds = 0, fs = 0, gs = 0, ip = 0, cs = 0, sp = 0, ss = 0;
};

// DPMI 0300h: simulates real-mode interrupt `interrupt`; returns true when
// the DPMI host carried the call out (the callee's result is in `registers`).
bool SimulateRealModeInterrupt(uint8_t interrupt, RealModeRegisters& registers);
// DPMI 0100h: allocates `paragraphs` x 16 bytes of conventional memory below
// 1 MB; returns the real-mode segment, 0 on failure.
uint16_t AllocateDosMemory(uint16_t paragraphs);
void FreeDosMemory(uint16_t segment);
// The bytes of conventional memory at a linear address below 1 MB.
uint8_t* ConventionalMemory(uint32_t linearAddress);

// ---- Time points -------------------------------------------------------------
// The show's frame loops never wait; these are the places where time may
// pass on a virtual clock and where a host may do its work.
void FrameCompleted();  // after every frame copy to the screen
void WaitTurn();        // one turn of a waiting loop

}  // namespace platform
