#include "host/video_recorder.h"

#include <algorithm>

#include "host/viewed_palette.h"

namespace host {
namespace {

constexpr int SlotCount = 4;
// Canvas rows per part of a picture's scaling: enough parts to balance the
// team, few enough that each part's first row (which cannot repeat the row
// above it) is rare.
constexpr int RowsPerPart = 64;
constexpr size_t SilenceChunk = 4096;

}  // namespace

VideoRecorder::VideoRecorder(Scaling scaling, int helpers) : scaling_(scaling), team_(helpers) {
  slots_.resize(SlotCount);
  queue_.resize(SlotCount);
  for (int i = 0; i < SlotCount; ++i) {
    slots_[i].pixels.reset(new uint8_t[platform::ScanOutBufferBytes]());
    freeSlots_.push_back(i);
  }
  // Before the show's first frame: a black picture of mode 13h's size.
  shown_ = freeSlots_.back();
  freeSlots_.pop_back();
  slots_[shown_].frame.width = 320;
  slots_[shown_].frame.height = 200;
}

VideoRecorder::~VideoRecorder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workQueued_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool VideoRecorder::Start(const std::string& path, const VideoFormat& format,
                          const VideoSettings& settings, std::string& error) {
  settings_ = settings;
  if (!encoder_.Open(path, format, settings, error)) return false;
  // A second of sound ahead of the pictures needs no growth.
  arrivedSound_.reserve(static_cast<size_t>(settings.sampleRate));
  soundToEncode_.reserve(static_cast<size_t>(settings.sampleRate));
  thread_ = std::thread([this] { Run(); });
  return true;
}

void VideoRecorder::Capture(int64_t now, int64_t unitsPerSecond) {
  EnqueueShownPicture(now, unitsPerSecond);
  if (shown_ < 0) shown_ = TakeFreeSlot();
  if (shown_ < 0) return;
  Slot& picture = slots_[shown_];
  platform::ScanOut(picture.pixels.get(), picture.frame);
}

void VideoRecorder::End(int64_t now, int64_t unitsPerSecond) {
  EnqueueShownPicture(now, unitsPerSecond);
}

void VideoRecorder::EnqueueShownPicture(int64_t now, int64_t unitsPerSecond) {
  if (shown_ < 0 || failed_.load()) return;
  // Frame k starts at k / fps s: the frames before `now` number
  // ceil(now x fps / unitsPerSecond).
  const int64_t before = (now * settings_.framesPerSecond + unitsPerSecond - 1) / unitsPerSecond;
  if (before <= framesCaptured_) return;  // another picture ends in the same frame
  slots_[shown_].repeats = before - framesCaptured_;
  framesCaptured_ = before;
  {
    std::lock_guard lock(mutex_);
    queue_[(queueHead_ + queueLength_) % queue_.size()] = shown_;
    ++queueLength_;
  }
  shown_ = -1;
  workQueued_.notify_one();
}

void VideoRecorder::WriteSamples(const int16_t* mono, size_t count) {
  std::lock_guard lock(mutex_);
  arrivedSound_.insert(arrivedSound_.end(), mono, mono + count);
}

void VideoRecorder::WriteSilence(uint64_t count) {
  static const int16_t silence[SilenceChunk] = {};
  while (count > 0) {
    const size_t chunk = static_cast<size_t>(std::min<uint64_t>(count, SilenceChunk));
    WriteSamples(silence, chunk);
    count -= chunk;
  }
}

int VideoRecorder::TakeFreeSlot() {
  std::unique_lock lock(mutex_);
  slotFreed_.wait(lock, [this] { return !freeSlots_.empty() || failed_.load(); });
  if (failed_.load()) return -1;
  const int slot = freeSlots_.back();
  freeSlots_.pop_back();
  return slot;
}

void VideoRecorder::FreeSlot(int slot) {
  {
    std::lock_guard lock(mutex_);
    freeSlots_.push_back(slot);
  }
  slotFreed_.notify_one();
}

void VideoRecorder::Run() {
  std::string error;
  for (;;) {
    int slot = 0;
    {
      std::unique_lock lock(mutex_);
      workQueued_.wait(lock, [this] { return queueLength_ > 0 || stopping_; });
      if (queueLength_ == 0) return;
      slot = queue_[queueHead_];
      queueHead_ = (queueHead_ + 1) % queue_.size();
      --queueLength_;
    }
    if (failed_.load()) {
      FreeSlot(slot);
      continue;
    }
    error.clear();
    if (!EncodeSlot(slot, error)) NoteFailure(error);
  }
}

// Scales the slot's picture onto the canvas, gives the slot back and
// encodes the canvas once for every frame it stands for.
bool VideoRecorder::EncodeSlot(int slotNumber, std::string& error) {
  if (!EncodeArrivedSound(error)) {
    FreeSlot(slotNumber);
    return false;
  }
  Slot& slot = slots_[slotNumber];
  scaler_.Configure(slot.frame.width, slot.frame.height, settings_.width, settings_.height,
                    scaling_);
  // One reference captured, so the team's std::function needs no allocation.
  struct Picture {
    const uint8_t* pixels;
    uint32_t colours[256];
    uint32_t* canvas;
    ptrdiff_t pitch;
  } picture{slot.pixels.get(), {}, nullptr, 0};
  PackDacPalette(ViewedPalette(slot.frame), picture.colours);
  picture.canvas = encoder_.Canvas(picture.pitch);
  const int parts = (settings_.height + RowsPerPart - 1) / RowsPerPart;
  team_.Run(parts, [this, &picture](int part) {
    const int begin = part * RowsPerPart;
    scaler_.ScaleRows(picture.pixels, picture.colours, picture.canvas, picture.pitch, begin,
                      std::min(begin + RowsPerPart, settings_.height));
  });
  const int64_t repeats = slot.repeats;
  FreeSlot(slotNumber);
  for (int64_t i = 0; i < repeats; ++i) {
    if (!encoder_.EncodePicture(error)) return false;
    framesEncoded_.fetch_add(1);
  }
  return true;
}

bool VideoRecorder::EncodeArrivedSound(std::string& error) {
  soundToEncode_.clear();
  {
    std::lock_guard lock(mutex_);
    soundToEncode_.swap(arrivedSound_);
  }
  return encoder_.EncodeSamples(soundToEncode_.data(), soundToEncode_.size(), error);
}

void VideoRecorder::NoteFailure(const std::string& error) {
  {
    std::lock_guard lock(mutex_);
    if (firstError_.empty()) firstError_ = error;
  }
  failed_.store(true);
  slotFreed_.notify_all();
}

bool VideoRecorder::Finish(std::string& error) {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  workQueued_.notify_all();
  if (thread_.joinable()) thread_.join();
  if (firstError_.empty() && EncodeArrivedSound(error) && encoder_.Finish(error)) return true;
  if (!firstError_.empty()) error = firstError_;
  return false;
}

}  // namespace host
