// The virtual PC as hosts and tests see it: power-on reset, interrupts from
// the outside world (clock, keys), the clock, the scan-out a monitor would
// show, counters of what was used, the VBE settings of the video card, the
// port-write trace and read access to the device state. The clocks to
// install have headers of their own (real_time_clock.h, virtual_clock.h),
// for the hosts and tests that run one.
//
// The show itself only uses pc.h.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/pc.h"
#include "platform/video_memory.h"  // PlaneBytes, VbeFrameBytes

namespace platform {

// ---- Life cycle ------------------------------------------------------------
// Everything back to power-on: text mode 3, BIOS handlers on the vectors,
// default DAC palette, counters 0, timer rate 18.2065 Hz, no clock, default
// VBE settings, port trace off and empty, conventional memory free.
void ResetMachine();

constexpr double PowerOnTimerRate = 18.2065;

// ---- Interrupts ------------------------------------------------------------
// Runs the handler on `vector` with interrupts disabled (InterruptLock of
// pc.h held), as the interrupt controller would deliver it.
void RaiseInterrupt(uint8_t vector);
// A key event from the host: latches `scanCode` on port 60h and raises
// vector 9, both under the lock.
void PressKey(uint8_t scanCode);

// ---- Clock -----------------------------------------------------------------
// Installs the clock the time points and the retrace bit go to (not owned;
// nullptr for none). Without a clock the time points do nothing and the
// retrace bit alternates on every read, starting with 1.
void SetClock(Clock* clock);
Clock* InstalledClock();

// ---- Scan-out --------------------------------------------------------------
constexpr int32_t ScanOutMaxWidth = 640;
constexpr int32_t ScanOutMaxHeight = 480;
constexpr int32_t ScanOutBufferBytes = ScanOutMaxWidth * ScanOutMaxHeight;

// The kind of picture the monitor shows: mode 13h, the planar modes by their
// size (OtherPlanar for another unchained size), VBE mode 101h or text.
enum class ScanOutMode { Mode13h, Planar0, Planar1, Planar2, Planar3, Planar4, Planar5, OtherPlanar, Vesa101, Text };

// The mode's name in the logs: "13h", "planar0" ... "planar5", "planar",
// "vesa101" or "text".
std::string_view ScanOutModeName(ScanOutMode mode);

struct ScanOutFrame {
  int32_t width = 0;
  int32_t height = 0;
  ScanOutMode mode = ScanOutMode::Text;
  // 256 x red, green, blue, 6-bit values, as the DAC holds them.
  std::array<uint8_t, 768> palette{};
  // The DAC still holds the video BIOS's default colours that the last mode
  // set loaded: the show has stored no colour since.
  bool biosPalette = false;
};

// The picture a monitor would show now: `pixels` (ScanOutBufferBytes bytes,
// owned by the caller) receives width x height palette indices, row-major
// with width bytes per row. Text mode shows black at 640x400.
void ScanOut(uint8_t* pixels, ScanOutFrame& frame);
// What ScanOut would put into `frame` now (mode, size, palette), for a host
// that wants no picture: it reads only the registers and the DAC.
void DescribeScanOut(ScanOutFrame& frame);

// ---- Counters --------------------------------------------------------------
struct MachineCounters {
  uint64_t endOfInterrupts = 0;    // writes of 20h to port 20h
  uint64_t unknownPortReads = 0;   // reads of ports the machine does not model
  uint64_t unknownPortWrites = 0;  // writes to ports the machine does not model
  uint16_t lastUnknownPort = 0;
  uint64_t videoInterruptCalls = 0;  // interrupt 10h, protected mode and through DPMI 0300h
  uint64_t vbeCalls = 0;             // interrupt 10h calls with AH = 4Fh
  uint64_t unknownServices = 0;      // BIOS and DPMI functions the machine does not offer
  uint64_t strayVideoWrites = 0;     // video memory writes outside the A0000h window
};
MachineCounters Counters();

// ---- Video card ------------------------------------------------------------
struct VbeSettings {
  // false: the BIOS does not offer mode 101h (the query answers 014Fh and
  // the set mode fails).
  bool mode101Available = true;
  // The window granularity in KB the mode information reports. With 0 the
  // card still moves its window in 64 KB steps.
  uint16_t granularityKb = 64;
};
void SetVbeSettings(const VbeSettings& settings);
VbeSettings CurrentVbeSettings();

// ---- Device state, for tests and hosts -------------------------------------
uint8_t MiscOutputRegister();
uint8_t SequencerRegister(uint8_t index);
uint8_t CrtcRegister(uint8_t index);
std::array<uint8_t, 768> DacPalette();
uint8_t KeyboardLatch();
bool VbeModeActive();
uint16_t VbeWindowPosition(int window);  // window 0 (A) or 1 (B)
// The bytes of one of the four 64 KB planes and of the VBE frame (read
// without the lock once returned: for tests on the thread that wrote them).
const uint8_t* VideoPlane(int plane);
const uint8_t* VbeFrame();

// ---- Port trace ------------------------------------------------------------
struct PortWrite {
  uint16_t port;
  uint8_t value;
  friend bool operator==(const PortWrite&, const PortWrite&) = default;
};
// While on, every byte written to a port is recorded (a 16-bit OUT as its two
// byte writes). Turning it on empties the trace.
void SetPortTrace(bool on);
// The writes recorded so far; the trace is emptied.
std::vector<PortWrite> TakePortTrace();

}  // namespace platform
