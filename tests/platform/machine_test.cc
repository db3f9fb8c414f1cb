// The machine as a whole: vectors and the BIOS handlers, keys from the host,
// power-on reset and the port-write trace.
#include "platform/machine.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/virtual_clock.h"

namespace {

// Drives the machine through its public calls, then checks what its counters, vectors, port trace
// and scan-out report. The machine is global state, so the fixture resets it and empties Calls
// before each test. The handlers here capture nothing: they leave their evidence in Calls, and
// ChainingHandler finds its predecessor in Chained, which a test must fill before it raises the
// interrupt.
std::vector<int> Calls;
platform::InterruptHandler Chained;

void ChainingHandler() {
  Calls.push_back(1);
  platform::CallHandler(Chained);
}

class MachineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    Calls.clear();
  }
};

TEST_F(MachineTest, PowerOnHandlersAcknowledgeTimerAndKeyboard) {
  platform::RaiseInterrupt(platform::TimerVector);
  EXPECT_EQ(platform::Counters().endOfInterrupts, 1u);
  platform::PressKey(0x1E);
  EXPECT_EQ(platform::KeyboardLatch(), 0x1E);
  // The count is cumulative: one acknowledgement from the timer and one from the key.
  EXPECT_EQ(platform::Counters().endOfInterrupts, 2u);
  EXPECT_EQ(platform::Counters().unknownPortReads, 0u);
}

TEST_F(MachineTest, AHandlerChainsToTheOneItReplaced) {
  // Read before SetVector replaces the entry; saved afterwards, Chained would be ChainingHandler
  // itself and the chain would never end.
  Chained = platform::GetVector(platform::TimerVector);
  platform::SetVector(platform::TimerVector, {ChainingHandler});
  platform::RaiseInterrupt(platform::TimerVector);
  EXPECT_EQ(Calls, (std::vector<int>{1}));
  EXPECT_EQ(platform::Counters().endOfInterrupts, 1u);  // the BIOS handler ran after it
  platform::SetVector(platform::TimerVector, Chained);
  EXPECT_EQ(platform::GetVector(platform::TimerVector), Chained);
}

TEST_F(MachineTest, OtherVectorsAreStorage) {
  EXPECT_EQ(platform::GetVector(0x1C).routine, nullptr);
  // 28 is 0x1C in decimal, so the entry in Calls names the vector that ran.
  platform::SetVector(0x1C, {[] { Calls.push_back(28); }});
  platform::RaiseInterrupt(0x1C);
  platform::RaiseInterrupt(0x1D);  // empty: nothing happens
  EXPECT_EQ(Calls, (std::vector<int>{28}));
}

TEST_F(MachineTest, ResetPutsEverythingBackToPowerOn) {
  platform::Registers registers;
  registers.eax = 0x13;
  platform::VideoInterrupt(registers);
  platform::SetVector(platform::TimerVector, {[] {}});
  platform::SetTimerRate(100.0);
  platform::SetVbeSettings({false, 4});
  platform::OutPort8(0x3C8, 0);
  // A colour is stored only when its blue arrives, so all three writes are needed to make entry 0
  // differ from its power-on black.
  for (int i = 0; i < 3; ++i) platform::OutPort8(0x3C9, 0x3F);
  // The machine does not model port 0x43, so this write makes the unknown-write counter non-zero
  // before the reset.
  platform::OutPort8(0x43, 0);
  platform::VirtualClock clock(60);
  platform::SetClock(&clock);
  platform::SetPortTrace(true);
  // Kept to show that the reset rewinds the allocator: the same request must give the same segment
  // again.
  const uint16_t segment = platform::AllocateDosMemory(16);

  platform::ResetMachine();
  EXPECT_EQ(platform::TimerRate(), 18.2065);
  EXPECT_EQ(platform::InstalledClock(), nullptr);
  EXPECT_EQ(platform::CurrentVbeSettings().mode101Available, true);
  EXPECT_EQ(platform::CurrentVbeSettings().granularityKb, 64);
  EXPECT_EQ(platform::Counters().unknownPortWrites, 0u);
  EXPECT_EQ(platform::Counters().videoInterruptCalls, 0u);
  EXPECT_EQ(platform::DacPalette()[0], 0);
  EXPECT_EQ(platform::AllocateDosMemory(16), segment);
  // The empty handler installed above acknowledges nothing, so a count of 1 shows that the BIOS
  // handler is back.
  platform::RaiseInterrupt(platform::TimerVector);
  EXPECT_EQ(platform::Counters().endOfInterrupts, 1u);
  EXPECT_TRUE(platform::TakePortTrace().empty());  // the trace is off again
  std::vector<uint8_t> pixels(platform::ScanOutBufferBytes);
  platform::ScanOutFrame frame;
  platform::ScanOut(pixels.data(), frame);
  EXPECT_EQ(platform::ScanOutModeName(frame.mode), "text");
}

TEST_F(MachineTest, PortTraceRecordsEveryByteWrittenInOrder) {
  platform::OutPort8(0x3C8, 1);  // before the trace is on
  platform::SetPortTrace(true);
  platform::OutPort8(0x3C8, 0);
  platform::OutPort8(0x3C9, 0x3F);
  // A 16-bit write is traced as two byte writes, low byte first: 0x13 to 0x3D4, then 0x2D to
  // 0x3D5.
  platform::OutPort16(0x3D4, 0x2D13);
  platform::OutPort8(0x43, 7);
  // A read, which must leave no entry in the trace.
  platform::InPort8(0x3DA);
  const std::vector<platform::PortWrite> expected = {
      {0x3C8, 0x00}, {0x3C9, 0x3F}, {0x3D4, 0x13}, {0x3D5, 0x2D}, {0x43, 0x07}};
  EXPECT_EQ(platform::TakePortTrace(), expected);
  EXPECT_TRUE(platform::TakePortTrace().empty());
  platform::SetPortTrace(false);
  platform::OutPort8(0x3C8, 0);
  EXPECT_TRUE(platform::TakePortTrace().empty());
}

}  // namespace
