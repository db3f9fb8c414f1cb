// The virtual PC's two per-frame costs: the scan-out of a mode 13h frame and
// the 64,000-byte frame copy into chain-4 video memory.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/machine.h"

namespace {

void SetMode13h() {
  // The reset comes first, so no video state from an earlier benchmark carries over into the mode
  // set.
  platform::ResetMachine();
  platform::Registers registers;
  registers.eax = 0x13;
  platform::VideoInterrupt(registers);
}

std::vector<uint32_t> FrameDwords() {
  std::vector<uint32_t> frame(16000);
  // The multiplier gives the four bytes of a dword different steps: dword 1 is 0x01030507, dword 2
  // is 0x02060A0E. 16,000 dwords make the 64,000 bytes of a frame.
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<uint32_t>(i * 0x01030507u);
  return frame;
}

void BM_ScanOutMode13h(benchmark::State& state) {
  SetMode13h();
  const std::vector<uint32_t> frame = FrameDwords();
  // The frame is written once, outside the timing, and every scan-out then shows the same picture.
  platform::MoveVideoDwords(platform::VideoWindowAddress, frame.data(), 16000);
  std::vector<uint8_t> pixels(platform::ScanOutBufferBytes);
  platform::ScanOutFrame shown;
  for (auto _ : state) {
    platform::ScanOut(pixels.data(), shown);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetBytesProcessed(state.iterations() * 64000);
}
BENCHMARK(BM_ScanOutMode13h);

void BM_PresentCopyMode13h(benchmark::State& state) {
  SetMode13h();
  const std::vector<uint32_t> frame = FrameDwords();
  for (auto _ : state) {
    // No scan-out runs between the copies, so any work the copy leaves to ScanOut is not in this
    // figure.
    platform::MoveVideoDwords(platform::VideoWindowAddress, frame.data(), 16000);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 64000);
}
BENCHMARK(BM_PresentCopyMode13h);

}  // namespace
