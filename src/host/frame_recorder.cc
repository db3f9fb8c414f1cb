/*
 * Writes one log line per captured frame and, for selected frames, a PNG that is compressed off
 * the calling thread. Capture takes a free slot, scans the picture into it, logs the line and
 * queues the slot number; workers encode queued slots and put them back on the free list. mutex_
 * guards the free list, the queue and the stop flag. Start has to come before Capture, and Finish
 * drains the queue, joins the workers and reports the first error.
 */
#include "host/frame_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/frame_log.h"
#include "image/png_writer.h"

namespace host {

// An every of 0 or less means no pictures, so no workers or slots are made. Otherwise 4 workers,
// for example, get 9 slots: two each and one for Capture to fill.
FrameRecorder::FrameRecorder(std::string outputDir, int every, int workerCount)
    : outputDir_(std::move(outputDir)),
      every_(every),
      workerCount_(every > 0 ? std::max(workerCount, 1) : 0) {
  // Two slots per worker keep every worker busy while the show fills the next.
  const int slotCount = workerCount_ > 0 ? 2 * workerCount_ + 1 : 0;
  slots_.resize(slotCount);
  freeSlots_.reserve(slotCount);
  // As long as the slot list: a slot is queued at most once at a time, so the ring cannot
  // overflow.
  queue_.resize(slotCount);
  for (int i = 0; i < slotCount; ++i) {
    slots_[i].pixels.reset(new uint8_t[platform::ScanOutBufferBytes]);
    freeSlots_.push_back(i);
  }
  // The longest line: 768 palette bytes as hex and the fixed keys.
  line_.reserve(2048);
}

// Destroying a joinable std::thread ends the program, so a recorder abandoned early still joins
// its workers here. After Finish both tests are false.
FrameRecorder::~FrameRecorder() {
  std::string ignored;
  if (logOpen_ || !workers_.empty()) Finish(ignored);
}

// Six digits are a minimum, not a limit: frame 42 gives frame-000042.png, and a 19-digit number
// still fits the 32 characters.
void FrameRecorder::PictureName(int64_t frame, char (&name)[32]) {
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(frame));
}

bool FrameRecorder::Start(std::string& error) {
  const std::string path = outputDir_ + "/frames.jsonl";
  if (!log_.Open(path, error)) return false;
  logOpen_ = true;
  for (int i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { RunWorker(); });
  return true;
}

bool FrameRecorder::WantsPicture(int64_t frame) const {
  // The first test also keeps % from dividing by zero. With every_ at 10, frames 0, 10 and 20
  // qualify.
  return every_ > 0 && frame % every_ == 0 && !failed_.load();
}

void FrameRecorder::Capture(const FrameState& state) {
  const int64_t frame = frameNumber_;
  // A failed worker makes TakeFreeSlot give up while the show waits.
  const int slot = WantsPicture(frame) ? TakeFreeSlot() : -1;
  if (slot < 0) {
    platform::DescribeScanOut(unwrittenFrame_);
    WriteLine(state, unwrittenFrame_, nullptr);
    return;
  }
  Slot& picture = slots_[slot];
  platform::ScanOut(picture.pixels.get(), picture.frame);
  PictureName(frame, picture.fileName);
  WriteLine(state, picture.frame, picture.fileName);
  // From here the slot belongs to a worker; Capture must not write to it until it comes back
  // through the free list.
  Enqueue(slot);
}

void FrameRecorder::WriteLine(const FrameState& state, const platform::ScanOutFrame& frame,
                              const char* imageName) {
  FrameRecord record;
  record.frame = frameNumber_;
  record.time = state.time;
  record.tick = state.tick;
  record.sceneIndex = state.sceneIndex;
  record.bound = state.bound;
  record.hasTime = state.hasTime;
  record.t = state.t;
  record.mode = frame.mode;
  record.width = frame.width;
  record.height = frame.height;
  record.palette = frame.palette.data();
  record.image = imageName != nullptr ? std::string_view(imageName) : std::string_view();
  FormatFrameLine(record, line_);
  if (!log_.Append(line_.data(), line_.size())) {
    NoteFailure(log_.Error());
    return;
  }
  // Only an appended line uses up a number, so the logged frame numbers have no gaps.
  ++frameNumber_;
  ++framesLogged_;
}

int FrameRecorder::TakeFreeSlot() {
  std::unique_lock lock(mutex_);
  slotFreed_.wait(lock, [this] { return !freeSlots_.empty() || failed_.load(); });
  if (failed_.load()) return -1;
  const int slot = freeSlots_.back();
  freeSlots_.pop_back();
  return slot;
}

void FrameRecorder::Enqueue(int slot) {
  {
    std::lock_guard lock(mutex_);
    // With 9 entries, a head of 7 and 3 queued, the new slot goes to index 10 % 9 = 1.
    queue_[(queueHead_ + queueLength_) % queue_.size()] = slot;
    ++queueLength_;
  }
  workQueued_.notify_one();
}

void FrameRecorder::RunWorker() {
  image::PngEncoder encoder(image::FastCompression);
  std::string error;
  for (;;) {
    int slot = 0;
    {
      std::unique_lock lock(mutex_);
      workQueued_.wait(lock, [this] { return queueLength_ > 0 || stopping_; });
      // stopping_ alone does not end a worker: pictures already queued are encoded first.
      if (queueLength_ == 0) return;
      slot = queue_[queueHead_];
      queueHead_ = (queueHead_ + 1) % queue_.size();
      --queueLength_;
    }
    error.clear();
    // Runs without the lock, so that workers can compress at the same time.
    if (Encode(slots_[slot], encoder, error)) picturesWritten_.fetch_add(1);
    {
      std::lock_guard lock(mutex_);
      freeSlots_.push_back(slot);
    }
    if (!error.empty()) NoteFailure(error);
    slotFreed_.notify_one();
  }
}

bool FrameRecorder::Encode(const Slot& slot, image::PngEncoder& encoder, std::string& error) const {
  uint8_t palette[768];
  image::ExpandDacPalette(slot.frame.palette.data(), palette);
  return encoder.WriteIndexed(outputDir_ + "/" + slot.fileName, slot.pixels.get(), slot.frame.width,
                              slot.frame.height, palette, error);
}

void FrameRecorder::NoteFailure(const std::string& error) {
  {
    std::lock_guard lock(mutex_);
    if (firstError_.empty()) firstError_ = error;
  }
  failed_.store(true);
  slotFreed_.notify_all();
}

bool FrameRecorder::Finish(std::string& error) {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workQueued_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
  if (logOpen_) {
    std::string logError;
    if (!log_.Close(logError) && firstError_.empty()) firstError_ = logError;
    logOpen_ = false;
  }
  // Read without the lock, since the workers have been joined.
  error = firstError_;
  return firstError_.empty();
}

}  // namespace host
