// The XM writer, held against two independent players: libxmp reads back
// every field we write, libopenmpt accepts the file.
#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>
#include <xmp.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "common/little_endian.h"
#include "content/song/xm_module.h"

namespace {

using content::XmCell;
using content::XmInstrument;
using content::XmModule;
using content::XmSample;

// The module is released before the context that holds it is freed. This runs after a failed load
// too, because the context exists by then.
struct ContextDeleter {
  void operator()(xmp_context context) const {
    xmp_release_module(context);
    xmp_free_context(context);
  }
};
using Context = std::unique_ptr<std::remove_pointer_t<xmp_context>, ContextDeleter>;

// Returns libxmp's own result: 0 on success, a negated XMP_ERROR code otherwise. The unique_ptr
// takes the context before the load starts, so a load that fails still has its context freed when
// the caller's variable goes out of scope.
int LoadIntoXmp(const std::vector<uint8_t>& bytes, Context& context) {
  context.reset(xmp_create_context());
  return xmp_load_module_from_memory(context.get(), const_cast<uint8_t*>(bytes.data()),
                                     static_cast<long>(bytes.size()));
}

// Frames are int16_t for both widths, so an 8-bit sample must be given values in -128..127;
// WriteXm throws on 128. Loop and tuning keep their defaults until the caller sets them.
XmSample Sample(bool sixteenBit, std::vector<int16_t> frames, uint8_t volume) {
  XmSample sample;
  sample.sixteenBit = sixteenBit;
  sample.frames = std::move(frames);
  sample.volume = volume;
  return sample;
}

// Four channels, three orders over two patterns (one of them empty), an 8-bit
// and a 16-bit instrument, an instrument of two samples with envelopes, and
// an instrument without samples.
XmModule RoundTripModule() {
  XmModule module;
  module.name = "round trip";
  // Set before the patterns are made: EmptyPattern is given a row count only, and cells are later
  // indexed as row * channels + channel.
  module.channels = 4;
  module.speed = 5;
  module.bpm = 140;
  // An index into orders, so 2 is the largest value that three orders allow. A nonzero value shows
  // that the field is really stored.
  module.restart = 1;
  module.orders = {0, 1, 0};
  module.patterns.push_back(module.EmptyPattern(32));
  module.patterns.push_back(module.EmptyPattern(8));
  // This reference points into the vector, so both patterns are pushed before it is taken; a later
  // push_back could move them and leave it dangling.
  auto& p = module.patterns[0];
  p.At(0, 0, 4) = {49, 1, 0x50, 0x0C, 0x20};  // every byte used: written plain
  p.At(0, 3, 4) = {61, 2, 0, 0, 0};
  // Volume 0x10 sets the volume to 0, which must stay distinct from 0, no volume at all.
  // ExpectedEvent turns the two into 1 and 0.
  p.At(1, 1, 4) = {0, 0, 0x10, 0, 0};
  p.At(2, 2, 4) = {content::XmKeyOff, 0, 0, 0, 0};
  p.At(5, 0, 4) = {0, 0, 0, 0x0F, 0x07};
  p.At(7, 1, 4) = {96, 3, 0x35, 0x03, 0x10};
  // The last cell of the pattern, index 31 * 4 + 3 = 127, so a writer that stops early is noticed.
  // It also names instrument 4, which has no samples.
  p.At(31, 3, 4) = {1, 4, 0, 0x01, 0xFF};

  XmInstrument eightBit;
  eightBit.name = "eight";
  // The jump from 127 to -128 is a difference of -255, which wraps to 1 in a byte. XM stores
  // samples as differences, so this checks that the sum wraps back correctly.
  eightBit.samples.push_back(Sample(false, {0, 127, -128, 127, -1, 5}, 40));
  eightBit.samples[0].loop = content::XmLoop::Forward;
  eightBit.samples[0].loopStart = 1;
  // The loop covers frames 1 to 4 and leaves frame 5 behind its end, while the 16-bit loop below
  // runs up to the last of its 8 frames.
  eightBit.samples[0].loopLength = 4;
  XmInstrument sixteenBit;
  sixteenBit.name = "sixteen";
  sixteenBit.samples.push_back(Sample(true, {-32768, 32767, 0, -32768, 1000, -1000, 7, 3}, 20));
  sixteenBit.samples[0].loop = content::XmLoop::PingPong;
  sixteenBit.samples[0].loopStart = 2;
  sixteenBit.samples[0].loopLength = 6;
  // Negative tuning values show that both bytes keep their sign on the way through the file.
  sixteenBit.samples[0].relativeNote = -12;
  sixteenBit.samples[0].finetune = -16;
  XmInstrument enveloped;
  enveloped.name = "enveloped";
  enveloped.samples.push_back(Sample(false, {1, 2, 3, 4}, 64));
  enveloped.samples.push_back(Sample(true, {-5, 5, -5, 5, -5}, 0));
  // Index k stands for XM note k + 1, so notes 49 to 96 play the second sample and the lower 48
  // stay on their default.
  for (int k = 48; k < 96; ++k) enveloped.noteSample[k] = 1;
  enveloped.volumeEnvelope.points = {{0, 64}, {10, 32}, {30, 0}};
  enveloped.volumeEnvelope.sustain = true;
  // Counts points, not ticks: point 1 is the pair (10, 32). The panning loop below likewise runs
  // from point 1 at tick 8 to point 3 at tick 24.
  enveloped.volumeEnvelope.sustainPoint = 1;
  enveloped.panningEnvelope.points = {{0, 32}, {8, 0}, {16, 64}, {24, 32}};
  enveloped.panningEnvelope.loop = true;
  enveloped.panningEnvelope.loopStart = 1;
  enveloped.panningEnvelope.loopEnd = 3;
  enveloped.fadeout = 0x100;
  XmInstrument empty;
  empty.name = "no samples";
  // The order matters: cells number instruments from 1, and the tests find the enveloped one at
  // index 2. The samples add up to 1 + 1 + 2 + 0 = 4.
  module.instruments = {eightBit, sixteenBit, enveloped, empty};
  return module;
}

// libxmp's view of a cell (its event conversions for the values we use).
xmp_event ExpectedEvent(const XmCell& cell) {
  // Zeroed first, so a field that the cell leaves empty is expected to read back as 0.
  xmp_event event{};
  // Key-off is tested first because it is not a pitch and must not get the shift of 12 semitones.
  // An ordinary note such as 49 becomes 61, and note 96 becomes 108.
  if (cell.note == content::XmKeyOff)
    event.note = cell.instrument != 0 ? XMP_KEY_FADE : XMP_KEY_OFF;
  else if (cell.note != 0)
    event.note = static_cast<uint8_t>(cell.note + 12);
  event.ins = cell.instrument;
  // Volumes 0 to 64 arrive as 1 to 65, since libxmp keeps 0 for no volume: 0x50 gives 65 and 0x35
  // gives 38. Other volume column bytes would be expected as 0 here.
  if (cell.volume >= 0x10 && cell.volume <= 0x50) event.vol = static_cast<uint8_t>(cell.volume - 0x0F);
  event.fxt = cell.effect;
  event.fxp = cell.parameter;
  return event;
}

TEST(XmWriter, HeaderAndLayoutReadBackThroughLibxmp) {
  const XmModule module = RoundTripModule();
  const std::vector<uint8_t> bytes = content::WriteXm(module);
  ASSERT_EQ(std::string(bytes.begin(), bytes.begin() + 17), "Extended Module: ");
  EXPECT_EQ(ReadLe16(&bytes[58]), 0x0104);
  // The header size counts from its own offset, so 60 + 276 = 336 is where the first pattern
  // begins.
  EXPECT_EQ(ReadLe32(&bytes[60]), 276u);
  EXPECT_EQ(ReadLe32(&bytes[336]), 9u) << "the first pattern follows the 336-byte header";

  Context context;
  ASSERT_EQ(LoadIntoXmp(bytes, context), 0);
  // The info only points at data owned by the context, so mod is valid no longer than context is.
  xmp_module_info info;
  xmp_get_module_info(context.get(), &info);
  const xmp_module& mod = *info.mod;
  EXPECT_STREQ(mod.name, "round trip");
  EXPECT_EQ(mod.chn, 4);
  EXPECT_EQ(mod.len, 3);
  EXPECT_EQ(mod.rst, 1);
  EXPECT_EQ(mod.pat, 3) << "two stored patterns and libxmp's own empty one";
  EXPECT_EQ(mod.ins, 4);
  EXPECT_EQ(mod.smp, 4);
  EXPECT_EQ(mod.spd, 5);
  EXPECT_EQ(mod.bpm, 140);
  EXPECT_EQ(mod.xxo[0], 0);
  EXPECT_EQ(mod.xxo[1], 1);
  EXPECT_EQ(mod.xxo[2], 0);
}

TEST(XmWriter, CellsReadBackThroughLibxmp) {
  const XmModule module = RoundTripModule();
  Context context;
  ASSERT_EQ(LoadIntoXmp(content::WriteXm(module), context), 0);
  xmp_module_info info;
  xmp_get_module_info(context.get(), &info);
  const xmp_module& mod = *info.mod;
  for (size_t p = 0; p < module.patterns.size(); ++p) {
    const content::XmPattern& pattern = module.patterns[p];
    // Fatal, because the loop below uses this row count to index libxmp's tracks.
    ASSERT_EQ(mod.xxp[p]->rows, pattern.rows) << "pattern " << p;
    for (int row = 0; row < pattern.rows; ++row)
      for (int ch = 0; ch < module.channels; ++ch) {
        // libxmp stores one track per channel, reached through the pattern's index table, while
        // our cells lie row by row: row 5, channel 0 is cell 20.
        const xmp_event& got = mod.xxt[mod.xxp[p]->index[ch]]->event[row];
        const xmp_event want = ExpectedEvent(pattern.cells[row * module.channels + ch]);
        SCOPED_TRACE("pattern " + std::to_string(p) + " row " + std::to_string(row) + " channel " + std::to_string(ch));
        EXPECT_EQ(got.note, want.note);
        EXPECT_EQ(got.ins, want.ins);
        EXPECT_EQ(got.vol, want.vol);
        EXPECT_EQ(got.fxt, want.fxt);
        EXPECT_EQ(got.fxp, want.fxp);
      }
  }
}

TEST(XmWriter, InstrumentsAndSamplesReadBackThroughLibxmp) {
  const XmModule module = RoundTripModule();
  Context context;
  ASSERT_EQ(LoadIntoXmp(content::WriteXm(module), context), 0);
  xmp_module_info info;
  xmp_get_module_info(context.get(), &info);
  const xmp_module& mod = *info.mod;

  // Runs on across instruments, as libxmp numbers samples for the whole module: the two samples of
  // the third instrument are 2 and 3.
  int sampleIndex = 0;
  for (size_t i = 0; i < module.instruments.size(); ++i) {
    const XmInstrument& instrument = module.instruments[i];
    const xmp_instrument& got = mod.xxi[i];
    SCOPED_TRACE("instrument " + std::to_string(i + 1));
    EXPECT_STREQ(got.name, instrument.name.c_str());
    // Fatal, since the inner loop reads got.sub once per sample that we wrote.
    ASSERT_EQ(got.nsm, static_cast<int>(instrument.samples.size()));
    for (size_t j = 0; j < instrument.samples.size(); ++j, ++sampleIndex) {
      const XmSample& sample = instrument.samples[j];
      const xmp_sample& stored = mod.xxs[got.sub[j].sid];
      EXPECT_EQ(got.sub[j].sid, sampleIndex);
      EXPECT_EQ(got.sub[j].vol, sample.volume);
      EXPECT_EQ(got.sub[j].xpo, sample.relativeNote);
      EXPECT_EQ(got.sub[j].fin, sample.finetune);
      // The length is in frames for both widths, so the 16-bit sample of 8 frames gives 8, not 16.
      // A mismatch stops the test before the data is read.
      ASSERT_EQ(stored.len, static_cast<int>(sample.frames.size()));
      EXPECT_EQ((stored.flg & XMP_SAMPLE_16BIT) != 0, sample.sixteenBit);
      if (sample.loop != content::XmLoop::None) {
        EXPECT_TRUE(stored.flg & XMP_SAMPLE_LOOP);
        EXPECT_EQ((stored.flg & XMP_SAMPLE_LOOP_BIDIR) != 0, sample.loop == content::XmLoop::PingPong);
        EXPECT_EQ(stored.lps, static_cast<int>(sample.loopStart));
        // libxmp's loop end is exclusive: start 1 and length 4 give 5.
        EXPECT_EQ(stored.lpe, static_cast<int>(sample.loopStart + sample.loopLength));
      }
      // Past a loop's end libxmp keeps its own copy of the loop start (for interpolation).
      const size_t compared =
          sample.loop == content::XmLoop::None ? sample.frames.size() : sample.loopStart + sample.loopLength;
      // For the 8-bit sample this compares 5 of its 6 frames; for the 16-bit one the loop ends
      // with the data, so all 8 are compared.
      for (size_t f = 0; f < compared; ++f) {
        const int value = sample.sixteenBit ? reinterpret_cast<const int16_t*>(stored.data)[f]
                                            : reinterpret_cast<const int8_t*>(stored.data)[f];
        EXPECT_EQ(value, sample.frames[f]) << "frame " << f;
      }
    }
    // Without samples there is no note map to compare.
    if (instrument.samples.empty()) continue;
    // The map has the same shift of 12 as the notes: k = 48, XM note 49, is looked up at 60.
    for (int k = 0; k < 96; ++k) EXPECT_EQ(got.map[k + 12].ins, instrument.noteSample[k]) << "note " << k + 1;
  }

  const xmp_instrument& enveloped = mod.xxi[2];
  // libxmp reports twice the fadeout in the file, here 2 * 0x100.
  EXPECT_EQ(enveloped.rls, 0x200);
  EXPECT_EQ(enveloped.aei.flg, XMP_ENVELOPE_ON | XMP_ENVELOPE_SUS);
  EXPECT_EQ(enveloped.aei.npt, 3);
  EXPECT_EQ(enveloped.aei.sus, 1);
  // libxmp keeps envelope points as one flat list of tick and value in turn, so three points take
  // six entries.
  const short volumePoints[] = {0, 64, 10, 32, 30, 0};
  for (int k = 0; k < 6; ++k) EXPECT_EQ(enveloped.aei.data[k], volumePoints[k]);
  EXPECT_EQ(enveloped.pei.flg, XMP_ENVELOPE_ON | XMP_ENVELOPE_LOOP);
  EXPECT_EQ(enveloped.pei.npt, 4);
  EXPECT_EQ(enveloped.pei.lps, 1);
  EXPECT_EQ(enveloped.pei.lpe, 3);
  const short panningPoints[] = {0, 32, 8, 0, 16, 64, 24, 32};
  for (int k = 0; k < 8; ++k) EXPECT_EQ(enveloped.pei.data[k], panningPoints[k]);
  // The first instrument was given no envelope points, so its volume envelope must be read back as
  // switched off.
  EXPECT_EQ(mod.xxi[0].aei.flg & XMP_ENVELOPE_ON, 0);
}

TEST(XmWriter, LibopenmptLoadsTheModule) {
  const XmModule module = RoundTripModule();
  const std::vector<uint8_t> bytes = content::WriteXm(module);
  int error = 0;
  openmpt_module* mod = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), nullptr, nullptr, nullptr,
                                                           nullptr, &error, nullptr, nullptr);
  ASSERT_NE(mod, nullptr) << "libopenmpt error " << error;
  EXPECT_EQ(openmpt_module_get_num_channels(mod), 4);
  EXPECT_EQ(openmpt_module_get_num_orders(mod), 3);
  // Only the stored patterns are counted here, unlike the 3 that libxmp reports.
  EXPECT_EQ(openmpt_module_get_num_patterns(mod), 2);
  EXPECT_EQ(openmpt_module_get_num_instruments(mod), 4);
  EXPECT_EQ(openmpt_module_get_num_samples(mod), 4);
  EXPECT_EQ(openmpt_module_get_pattern_num_rows(mod, 0), 32);
  EXPECT_EQ(openmpt_module_get_pattern_num_rows(mod, 1), 8);
  // libopenmpt numbers notes from C-(-1): middle C (XM note 49, C-4) is its 61.
  EXPECT_EQ(openmpt_module_get_pattern_row_channel_command(mod, 0, 0, 0, OPENMPT_MODULE_COMMAND_NOTE), 61);
  EXPECT_EQ(openmpt_module_get_pattern_row_channel_command(mod, 0, 0, 0, OPENMPT_MODULE_COMMAND_INSTRUMENT), 1);
  EXPECT_EQ(openmpt_module_get_pattern_row_channel_command(mod, 0, 31, 3, OPENMPT_MODULE_COMMAND_INSTRUMENT), 4);
  // The handle has no owner to free it. The checks after the null test are all EXPECT, which carry
  // on after a failure, so this line is still reached.
  openmpt_module_destroy(mod);
}

// Header fields patched after writing, against libxmp's load result.
TEST(XmWriter, HeaderLimitsOfLibxmp) {
  // The offset counts from the start of the file: 76 is the speed and 78 the BPM, both 16-bit. The
  // result is what xmp_load_module_from_memory should return.
  struct Case {
    const char* what;
    size_t offset;
    uint16_t value;
    int result;
  };
  const Case cases[] = {
      {"BPM 31", 78, 31, -XMP_ERROR_LOAD},
      {"BPM 32", 78, 32, 0},
      {"BPM 255", 78, 255, 0},
      {"BPM 256", 78, 256, -XMP_ERROR_LOAD},
      {"speed 0", 76, 0, 0},
      {"speed 31", 76, 31, 0},
      {"speed 32", 76, 32, -XMP_ERROR_LOAD},
      {"lowercase m in the ID", 9, 'm', -XMP_ERROR_FORMAT},
  };
  // Written once with legal values and patched on copies, because WriteXm itself throws on a BPM
  // of 31.
  const std::vector<uint8_t> written = content::WriteXm(RoundTripModule());
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = written;
    // The ID is text, so one byte is changed. A 16-bit write would also zero the letter after it.
    if (c.offset == 9)
      bytes[9] = static_cast<uint8_t>(c.value);
    else
      WriteLe16(&bytes[c.offset], c.value);
    Context context;
    EXPECT_EQ(LoadIntoXmp(bytes, context), c.result) << c.what;
  }
}

TEST(XmWriter, RefusesModulesItCannotWrite) {
  struct Case {
    const char* what;
    void (*spoil)(XmModule&);
  };
  // Most cases go one step past a limit: restart 3 with orders 0 to 2, or sample 2 where only 0
  // and 1 exist. The lambdas capture nothing, so they convert to plain function pointers.
  const Case cases[] = {
      {"no orders", [](XmModule& m) { m.orders.clear(); }},
      {"restart past the song", [](XmModule& m) { m.restart = 3; }},
      {"cells not rows x channels", [](XmModule& m) { m.patterns[0].cells.pop_back(); }},
      {"257 rows", [](XmModule& m) { m.patterns[1] = m.EmptyPattern(257); }},
      {"note 98", [](XmModule& m) { m.patterns[0].cells[0].note = 98; }},
      {"17 samples", [](XmModule& m) { m.instruments[0].samples.resize(17); }},
      {"13 envelope points", [](XmModule& m) { m.instruments[2].volumeEnvelope.points.resize(13); }},
      {"8-bit value 128", [](XmModule& m) { m.instruments[0].samples[0].frames[0] = 128; }},
      {"note mapped to a missing sample", [](XmModule& m) { m.instruments[2].noteSample[0] = 2; }},
      {"BPM 31", [](XmModule& m) { m.bpm = 31; }},
      {"65 channels", [](XmModule& m) { m.channels = 65; }},
  };
  for (const Case& c : cases) {
    // Built anew for each case, so that one change is the only reason for the throw.
    XmModule module = RoundTripModule();
    c.spoil(module);
    EXPECT_THROW(content::WriteXm(module), std::invalid_argument) << c.what;
  }
}

}  // namespace
