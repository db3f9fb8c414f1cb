/*
 * Splits each output frame between the show's thread, which fills a picture slot and logs the
 * frame, and workers, which turn the slot into a PNG. A slot index travels from the free ones
 * through Capture to the queue, then to a worker and back. Failures from both sides gather in the
 * slot queue, which turns off further pictures and supplies Finish with its error. Start comes
 * before the first Capture, and Finish after the last.
 */
#include "host/record/frame_recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "host/record/frame_log.h"
#include "image/png_writer.h"

namespace host {

namespace {

// Two slots per worker keep every worker busy while the show fills the next.
int SlotCount(int workerCount) { return workerCount > 0 ? 2 * workerCount + 1 : 0; }

}  // namespace

// The initializers build on workerCount_, so it must stay declared ahead of pictures_ and slots_.
// With `every` 10 and 4 workers there are 9 slots; with `every` 0, none.
FrameRecorder::FrameRecorder(std::string outputDir, int every, int workerCount)
    : outputDir_(std::move(outputDir)),
      every_(every),
      workerCount_(every > 0 ? std::max(workerCount, 1) : 0),
      pictures_(static_cast<size_t>(SlotCount(workerCount_))),
      slots_(SlotCount(workerCount_)) {
  for (Slot& slot : pictures_) slot.pixels.reset(new uint8_t[platform::ScanOutBufferBytes]);
  // The longest line: 768 palette bytes as hex and the fixed keys.
  line_.reserve(2048);
}

// Finish clears both conditions, so a recorder already finished, or one whose log never opened, is
// not finished again here.
FrameRecorder::~FrameRecorder() {
  std::string ignored;
  if (logOpen_ || !workers_.empty()) Finish(ignored);
}

// Six digits are a minimum: frame 42 gives frame-000042.png, and frame 1234567 keeps all seven.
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

// Testing `every_` first keeps the remainder from dividing by zero.
bool FrameRecorder::WantsPicture(int64_t frame) const { return every_ > 0 && frame % every_ == 0 && !slots_.Failed(); }

void FrameRecorder::Capture(const FrameState& state) {
  const int64_t frame = frameNumber_;
  // A failed worker makes TakeFree give up while the show waits.
  const int slot = WantsPicture(frame) ? slots_.TakeFree() : -1;
  if (slot < 0) {
    platform::DescribeScanOut(unwrittenFrame_);
    WriteLine(state, unwrittenFrame_, nullptr);
    return;
  }
  Slot& picture = pictures_[slot];
  platform::ScanOut(picture.pixels.get(), picture.frame);
  PictureName(frame, picture.fileName);
  WriteLine(state, picture.frame, picture.fileName);
  // Queued last: from here a worker may read the slot, and once freed it can be refilled, so its
  // frame and name must be complete and logged before.
  slots_.Queue(slot);
}

void FrameRecorder::WriteLine(const FrameState& state, const platform::ScanOutFrame& frame, const char* imageName) {
  FrameRecord record;
  record.frame = frameNumber_;
  record.time = state.time;
  record.tick = state.tick;
  record.sceneIndex = state.sceneIndex;
  record.bound = state.bound;
  record.hasTime = state.hasTime;
  record.t = state.t;
  record.mode = platform::ScanOutModeName(frame.mode);
  record.width = frame.width;
  record.height = frame.height;
  record.palette = frame.palette.data();
  record.image = imageName != nullptr ? std::string_view(imageName) : std::string_view();
  FormatFrameLine(record, line_);
  if (!log_.Append(line_.data(), line_.size())) {
    slots_.NoteFailure(log_.Error());
    return;
  }
  ++frameNumber_;
  ++framesLogged_;
}

void FrameRecorder::RunWorker() {
  // One encoder per worker, so no encoder state is shared between threads.
  image::PngEncoder encoder(image::FastCompression);
  std::string error;
  for (int slot; (slot = slots_.TakeQueued()) >= 0;) {
    error.clear();
    if (Encode(pictures_[slot], encoder, error)) picturesWritten_.fetch_add(1);
    slots_.Free(slot);
    if (!error.empty()) slots_.NoteFailure(error);
  }
}

bool FrameRecorder::Encode(const Slot& slot, image::PngEncoder& encoder, std::string& error) const {
  uint8_t palette[768];
  image::ExpandDacPalette(slot.frame.palette.data(), palette);
  return encoder.WriteIndexed(outputDir_ + "/" + slot.fileName, slot.pixels.get(), slot.frame.width, slot.frame.height,
                              palette, error);
}

bool FrameRecorder::Finish(std::string& error) {
  slots_.Stop();
  // Joined before the error is read, so a failure in the last pictures still counts.
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
  if (logOpen_) {
    std::string logError;
    if (!log_.Close(logError)) slots_.NoteFailure(logError);
    logOpen_ = false;
  }
  error = slots_.FirstError();
  return error.empty();
}

}  // namespace host
