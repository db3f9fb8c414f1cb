// The recorder's frame output: after every output frame it writes the
// frame's line to frames.jsonl and, when the frame's picture is wanted,
// copies the scan-out into a preallocated slot that a pool of threads
// encodes as an indexed PNG, first in, first out. A frame without a picture
// costs no scan-out: its line's mode, size and palette come from the
// registers. Nothing is allocated per frame on the show's thread; when every
// slot is waiting to be encoded, the capture waits for one (a bounded queue).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/record/record_file.h"
#include "host/slot_queue.h"
#include "platform/machine.h"

namespace image {
class PngEncoder;
}

namespace host {

// The show's side of one output frame, read by the host when it ends.
struct FrameState {
  double time = 0.0;
  int32_t tick = 0;
  int32_t sceneIndex = 0;
  int32_t bound = 0;
  bool hasTime = false;
  int32_t t = 0;
};

class FrameRecorder {
 public:
  // Pictures of frames 0, every, 2 x every, ... are written into `outputDir`;
  // with `every` 0 no picture is written and no worker started.
  FrameRecorder(std::string outputDir, int every, int workerCount);
  ~FrameRecorder();  // joins the workers
  FrameRecorder(const FrameRecorder&) = delete;
  FrameRecorder& operator=(const FrameRecorder&) = delete;

  // Creates frames.jsonl and starts the workers; false with `error` set.
  bool Start(std::string& error);
  // On the show's thread, at the end of an output frame.
  void Capture(const FrameState& state);
  // Counts an output frame that is not written, so the frames written later
  // keep the numbers (in their lines and picture names) of a whole run.
  void Skip() { ++frameNumber_; }
  // Waits for every picture, stops the workers and closes frames.jsonl; false
  // with `error` set when any file could not be written.
  bool Finish(std::string& error);

  // A picture or a line could not be written; later frames get no pictures,
  // and after a failed line no more lines are written.
  bool Failed() const { return slots_.Failed(); }
  int64_t FramesLogged() const { return framesLogged_; }
  int64_t PicturesWritten() const { return picturesWritten_.load(); }

  // The file name of frame n's picture.
  static void PictureName(int64_t frame, char (&name)[32]);

 private:
  struct Slot {
    std::unique_ptr<uint8_t[]> pixels;
    platform::ScanOutFrame frame;
    char fileName[32] = {};
  };

  bool WantsPicture(int64_t frame) const;
  void RunWorker();
  bool Encode(const Slot& slot, image::PngEncoder& encoder, std::string& error) const;
  void WriteLine(const FrameState& state, const platform::ScanOutFrame& frame, const char* imageName);

  std::string outputDir_;
  int every_;
  int workerCount_;
  RecordFile log_;  // frames.jsonl, one record per line
  bool logOpen_ = false;
  std::string line_;
  platform::ScanOutFrame unwrittenFrame_;  // the last frame without a picture
  int64_t frameNumber_ = 0;                // the next output frame's, skipped ones included
  int64_t framesLogged_ = 0;

  std::vector<Slot> pictures_;
  SlotQueue slots_;
  std::atomic<int64_t> picturesWritten_{0};
  std::vector<std::thread> workers_;
};

}  // namespace host
