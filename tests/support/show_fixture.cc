/*
 * Builds the show's input data in memory and writes it to disk. Small helpers make patterns,
 * palettes and poses; these go into data blocks and scenes, while the music starts from a silent
 * module that other functions extend with commands or sound. WriteShowData turns a block set and a
 * module into the two files a run reads, in a folder that must already exist, such as one from
 * MakeRunFolder.
 */
#include "support/show_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>

#include "show/sync_commands.h"

namespace fixture {

namespace {

std::vector<uint8_t> PatternBlock(int32_t bytes) {
  std::vector<uint8_t> block(bytes);
  // Values run from 1 to 251 and start again: index 250 holds 251 and index 251 holds 1. The
  // period of 251 also makes rows of 256 differ, as index 0 holds 1 but index 256 holds 6.
  for (int32_t i = 0; i < bytes; ++i) block[i] = static_cast<uint8_t>(i % 251 + 1);
  return block;
}

std::vector<uint8_t> GreyRamp() {
  std::vector<uint8_t> palette(PaletteBytes);
  for (int32_t colour = 0; colour < 256; ++colour) {
    // Colours 0 to 255 become levels 0 to 63, the range of a 6-bit DAC.
    for (int32_t channel = 0; channel < 3; ++channel) palette[3 * colour + channel] = colour / 4;
  }
  return palette;
}

content::FramePose FacingPose(int32_t viewZ) {
  content::FramePose pose;
  pose.position = {0, 0, viewZ};
  // The identity matrix, with 1024 standing for 1.0.
  pose.matrix = {1024, 0, 0, 0, 1024, 0, 0, 0, 1024};
  return pose;
}

}  // namespace

content::ObjectRecord SquareObject(int32_t halfSize) {
  content::ObjectRecord object;
  object.texCoordFlag = 1;
  const int32_t s = halfSize;
  object.vertices = {{-s, -s, 0, 0, 0}, {s, -s, 0, 255, 0}, {s, s, 0, 255, 255}, {-s, s, 0, 0, 255}};
  object.normals = {{0, 0, -256}, {0, 0, -256}, {0, 0, -256}, {0, 0, -256}};
  // The last two triangles are the first two with their corners reversed. There is one normal per
  // vertex in the same order, so the same indices serve for both.
  const std::array<std::array<int32_t, 3>, 4> triangles = {{{0, 1, 2}, {0, 2, 3}, {2, 1, 0}, {3, 2, 0}}};
  for (const auto& corners : triangles) {
    content::FaceRecord face;
    face.vertex = corners;
    face.normal = corners;
    object.faces.push_back(face);
  }
  return object;
}

content::SceneRecord SquareScene(int32_t halfSize, int32_t viewZ, int32_t frames) {
  content::SceneRecord scene;
  content::ObjectRecord object = SquareObject(halfSize);
  // The frames must be set before push_back, which stores a copy of the object.
  object.frames.assign(frames, FacingPose(viewZ));
  scene.objects.push_back(object);
  return scene;
}

content::DataBlockSet DefaultBlocks() {
  content::DataBlockSet blocks;
  for (size_t i = 0; i < DataBlocks.size(); ++i) {
    // Palettes are recognised by their size alone. Scene blocks are left out here because their
    // bytes come from the scene writer below.
    const BlockLayout& layout = DataBlocks[i];
    if (layout.kind == BlockKind::Scene) continue;
    blocks[i] = layout.bytes == PaletteBytes ? GreyRamp() : PatternBlock(layout.bytes);
  }
  blocks[block::D.number].assign(SpriteStripBytes, 9);
  blocks[block::FirstScene.number] = content::WriteSceneBlock(SquareScene(300, 4096256, 1));
  blocks[block::SecondScene.number] = content::WriteSceneBlock(SquareScene(10, 102400, 4));
  return blocks;
}

content::XmModule SilentModule() {
  content::XmModule module;
  module.name = "fixture";
  module.channels = 14;
  module.orders = {0};
  module.patterns.push_back(module.EmptyPattern(64));
  // Instrument numbers count from 1, so 71 entries are needed for number 71, and number 65 sits at
  // index 64.
  module.instruments.resize(71);
  for (int number = 65; number <= 71; ++number) {
    content::XmInstrument& instrument = module.instruments[number - 1];
    instrument.name = "sync";
    content::XmSample sample;
    sample.frames.assign(16, 0);
    sample.volume = 0;
    instrument.samples.push_back(sample);
  }
  return module;
}

content::XmModule SyncModule(int speed, const std::vector<SyncRow>& rows) {
  content::XmModule module = SilentModule();
  module.speed = speed;
  module.patterns = {module.EmptyPattern(256)};
  constexpr int SyncChannel = 13;
  // Command 0x40 becomes instrument 65 and 0x46 becomes 71. An XM volume column of 0x10 to 0x50
  // sets volume 0 to 64, so parameter 32 is written as 0x30. Rows must lie below 256, and a second
  // command on the same row replaces the first.
  for (const SyncRow& sync : rows) {
    content::XmCell& cell = module.patterns[0].At(sync.row, SyncChannel, module.channels);
    cell.note = 49;
    cell.instrument = static_cast<uint8_t>(65 + sync.command - 0x40);
    cell.volume = static_cast<uint8_t>(0x10 + sync.parameter);
  }
  return module;
}

content::XmModule VisibleModule() { return SyncModule(6, {{0, SetFade, 32}}); }

void UseSquareWave(content::XmModule& module, int16_t amplitude) {
  content::XmSample square;
  for (int i = 0; i < 64; ++i) {
    square.frames.push_back(i < 32 ? amplitude : static_cast<int16_t>(-amplitude));
  }
  square.loop = content::XmLoop::Forward;
  // The loop covers all 64 frames, one full period of 32 high and 32 low.
  square.loopLength = 64;
  module.instruments[0].name = "square";
  module.instruments[0].samples = {square};
}

std::filesystem::path MakeRunFolder(const std::string& name) {
  // Null outside a running test, so this can only be called from within one. Parameterised tests
  // have slashes in their names, which become nested folders here.
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  // The process id keeps test runs of several builds on one machine apart.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "show-tests" /
      (std::string(test->test_suite_name()) + "." + test->name() + "." + std::to_string(getpid())) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A failed open leaves the stream in a failed state too, so this one check covers both opening
  // and writing.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteShowData(const std::filesystem::path& folder, const content::DataBlockSet& blocks,
                   const content::XmModule& module) {
  WriteBytes(folder / "data.dt1", content::WriteDataFile(blocks));
  WriteBytes(folder / "data.dt2", content::WriteXm(module));
}

}  // namespace fixture
