#include "host/record/video_recorder.h"

#include <algorithm>

#include "host/picture/viewed_palette.h"

namespace host {
namespace {

constexpr int SlotCount = 4;
// Canvas rows per part of a picture's scaling: enough parts to balance the
// team, few enough that each part's first row (which cannot repeat the row
// above it) is rare.
constexpr int RowsPerPart = 64;
constexpr size_t SilenceChunk = 4096;

}  // namespace

VideoRecorder::VideoRecorder(Scaling scaling, int helpers)
    : scaling_(scaling), team_(helpers), pictures_(SlotCount), slots_(SlotCount) {
  for (Slot& slot : pictures_) slot.pixels.reset(new uint8_t[platform::ScanOutBufferBytes]());
  // Before the show's first frame: a black picture of mode 13h's size.
  shown_ = slots_.TakeFree();
  pictures_[shown_].frame.width = 320;
  pictures_[shown_].frame.height = 200;
}

VideoRecorder::~VideoRecorder() {
  slots_.Stop();
  if (thread_.joinable()) thread_.join();
}

bool VideoRecorder::Start(const std::string& path, const VideoFormat& format, const VideoSettings& settings,
                          std::string& error) {
  settings_ = settings;
  encoder_ = LoadVideoEncoder(error);
  if (!encoder_ || !encoder_->Open(path, format, settings, error)) return false;
  // A second of sound ahead of the pictures needs no growth.
  arrivedSound_.reserve(static_cast<size_t>(settings.sampleRate));
  soundToEncode_.reserve(static_cast<size_t>(settings.sampleRate));
  thread_ = std::thread([this] { Run(); });
  return true;
}

void VideoRecorder::Capture(int64_t now, int64_t unitsPerSecond) {
  EnqueueShownPicture(now, unitsPerSecond);
  if (shown_ < 0) shown_ = slots_.TakeFree();
  if (shown_ < 0) return;
  Slot& picture = pictures_[shown_];
  platform::ScanOut(picture.pixels.get(), picture.frame);
}

void VideoRecorder::End(int64_t now, int64_t unitsPerSecond) { EnqueueShownPicture(now, unitsPerSecond); }

void VideoRecorder::EnqueueShownPicture(int64_t now, int64_t unitsPerSecond) {
  if (shown_ < 0 || slots_.Failed()) return;
  // Frame k starts at k / fps s: the frames before `now` number
  // ceil(now x fps / unitsPerSecond).
  const int64_t before = (now * settings_.framesPerSecond + unitsPerSecond - 1) / unitsPerSecond;
  if (before <= framesCaptured_) return;  // another picture ends in the same frame
  pictures_[shown_].repeats = before - framesCaptured_;
  framesCaptured_ = before;
  slots_.Queue(shown_);
  shown_ = -1;
}

void VideoRecorder::WriteSamples(const int16_t* mono, size_t count) {
  std::lock_guard lock(soundMutex_);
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

void VideoRecorder::Run() {
  std::string error;
  for (int slot; (slot = slots_.TakeQueued()) >= 0;) {
    if (slots_.Failed()) {
      slots_.Free(slot);
      continue;
    }
    error.clear();
    if (!EncodeSlot(slot, error)) slots_.NoteFailure(error);
  }
}

// Scales the slot's picture onto the canvas, gives the slot back and
// encodes the canvas once for every frame it stands for.
bool VideoRecorder::EncodeSlot(int slotNumber, std::string& error) {
  if (!EncodeArrivedSound(error)) {
    slots_.Free(slotNumber);
    return false;
  }
  Slot& slot = pictures_[slotNumber];
  scaler_.Configure(slot.frame.width, slot.frame.height, settings_.width, settings_.height, scaling_);
  // One reference captured, so the team's std::function needs no allocation.
  struct Picture {
    const uint8_t* pixels;
    uint32_t colours[256];
    uint32_t* canvas;
    ptrdiff_t pitch;
  } picture{slot.pixels.get(), {}, nullptr, 0};
  PackDacPalette(ViewedPalette(slot.frame), picture.colours);
  picture.canvas = encoder_->Canvas(picture.pitch);
  const int parts = (settings_.height + RowsPerPart - 1) / RowsPerPart;
  team_.Run(parts, [this, &picture](int part) {
    const int begin = part * RowsPerPart;
    scaler_.ScaleRows(picture.pixels, picture.colours, picture.canvas, picture.pitch, begin,
                      std::min(begin + RowsPerPart, settings_.height));
  });
  const int64_t repeats = slot.repeats;
  slots_.Free(slotNumber);
  for (int64_t i = 0; i < repeats; ++i) {
    if (!encoder_->EncodePicture(error)) return false;
    framesEncoded_.fetch_add(1);
  }
  return true;
}

bool VideoRecorder::EncodeArrivedSound(std::string& error) {
  soundToEncode_.clear();
  {
    std::lock_guard lock(soundMutex_);
    soundToEncode_.swap(arrivedSound_);
  }
  return encoder_->EncodeSamples(soundToEncode_.data(), soundToEncode_.size(), error);
}

bool VideoRecorder::Finish(std::string& error) {
  slots_.Stop();
  if (thread_.joinable()) thread_.join();
  const std::string firstError = slots_.FirstError();
  if (firstError.empty() && EncodeArrivedSound(error) && encoder_->Finish(error)) return true;
  if (!firstError.empty()) error = firstError;
  return false;
}

}  // namespace host
