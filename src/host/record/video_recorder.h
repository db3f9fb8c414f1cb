// The recorder's video: frame k of the file is the picture on the virtual
// screen at time k / fps (the scan-out at the last output frame that ended
// by then; black before the first), on one canvas whatever the mode, and
// the sound is the mix the kit hands over in step with virtual time, so
// picture and sound agree by construction. As in the window, a picture in
// the colours a mode set loaded is black (viewed_palette.h). The file holds the frames that
// start before the show ends.
//
// On the show's thread, at the end of every output frame, the scan-out is
// copied into a free slot (waiting for one when all are taken); once the
// next output frame tells how many video frames it stands for, one thread
// of its own scales it onto the canvas with a team of helpers, converts and
// encodes it, together with the sound that has arrived by then. Nothing is
// allocated per frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/picture/picture_scaler.h"
#include "host/slot_queue.h"
#include "host/video/video_encoder.h"
#include "host/worker_team.h"
#include "kit/kit_host.h"
#include "platform/machine.h"

namespace host {

class VideoRecorder final : public kit::AudioRecorder {
 public:
  // `helpers`: threads beside the recorder's own that scale the pictures.
  VideoRecorder(Scaling scaling, int helpers);
  ~VideoRecorder() override;  // stops the thread; an unfinished file is removed
  VideoRecorder(const VideoRecorder&) = delete;
  VideoRecorder& operator=(const VideoRecorder&) = delete;

  // Loads the encoder, opens the file and starts the thread; false with
  // `error` set.
  bool Start(const std::string& path, const VideoFormat& format, const VideoSettings& settings, std::string& error);
  // On the show's thread after an output frame that ends at virtual time
  // `now` (in units of 1 / unitsPerSecond s).
  void Capture(int64_t now, int64_t unitsPerSecond);
  // When the show has ended at `now`.
  void End(int64_t now, int64_t unitsPerSecond);
  void WriteSamples(const int16_t* mono, size_t count) override;
  void WriteSilence(uint64_t count);
  // Encodes the frames captured and the sound, and completes the file.
  // False with `error` set, and nothing left under the file's name.
  bool Finish(std::string& error);

  // An encoding or write error happened; later frames are dropped.
  bool Failed() const { return slots_.Failed(); }
  int64_t FramesCaptured() const { return framesCaptured_; }
  int64_t FramesEncoded() const { return framesEncoded_.load(); }

 private:
  struct Slot {
    std::unique_ptr<uint8_t[]> pixels;
    platform::ScanOutFrame frame;
    int64_t repeats = 0;  // frames this picture stands for
  };

  // Hands the picture on screen to the thread for the frames before `now`.
  void EnqueueShownPicture(int64_t now, int64_t unitsPerSecond);
  void Run();
  bool EncodeSlot(int slot, std::string& error);
  bool EncodeArrivedSound(std::string& error);

  Scaling scaling_;
  WorkerTeam team_;
  PictureScaler scaler_;
  std::unique_ptr<VideoEncoder> encoder_;
  VideoSettings settings_;
  int64_t framesCaptured_ = 0;
  int shown_ = -1;  // the slot of the picture on screen, until the next output frame
  std::atomic<int64_t> framesEncoded_{0};

  std::vector<Slot> pictures_;
  SlotQueue slots_;
  std::mutex soundMutex_;
  std::vector<int16_t> arrivedSound_;  // from the show's thread, under soundMutex_
  std::vector<int16_t> soundToEncode_;
  std::thread thread_;
};

}  // namespace host
