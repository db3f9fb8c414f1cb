// The kit's operations on the virtual PC: loading, the timer handler and its
// rates, mixing in virtual time, the pending command, SDL output under SDL's
// dummy and disk drivers, and the fatal errors.
#include "kit/kit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/song/xm_module.h"
#include "kit/kit_host.h"
#include "kit/module_fixtures.h"
#include "kit/module_player.h"
#include "kit/sdl_audio.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/real_time_clock.h"
#include "platform/virtual_clock.h"
#include "support/scoped_environment.h"
#include "support/wait_until.h"

namespace {

using kit_test::Cell;

// Counted from zero, so a module needs at least 14 channels to have it. That is why the loading
// test expects 13 channels to be refused and 14 accepted.
constexpr int SyncChannel = 13;
// The timer divides its input clock by a whole number: 1193180 / 100 is 11931.8, and the cut to
// 11931 puts the rate slightly above 100 Hz.
constexpr double MixingRate = 1193180.0 / 11931;  // 100.007 Hz

// Keeps the size of each write next to the joined samples, so tests can check both how the sound
// was portioned and what it contains. The samples are copied, so nothing here depends on the
// caller's buffer after the call.
class CountingRecorder final : public kit::AudioRecorder {
 public:
  void WriteSamples(const int16_t* mono, size_t count) override {
    writes.push_back(count);
    samples.insert(samples.end(), mono, mono + count);
  }
  std::vector<size_t> writes;
  std::vector<int16_t> samples;
};

// A global, because the interrupt vector holds a plain function that can carry no state of its
// own. SetUp zeroes it for each KitTest.
int BiosTicks = 0;
void CountingBiosHandler() { ++BiosTicks; }

// Overwrites a file of the same name. Callers pass different names, so tests running side by side
// do not write over each other's modules.
std::filesystem::path WriteModuleFile(const content::XmModule& module, const std::string& name) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / ("kit_test_" + name + ".xm");
  const std::vector<uint8_t> bytes = content::WriteXm(module);
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before its path is returned.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return path;
}

// A module that sounds on channel 1 and carries sync rows on the sync channel.
content::XmModule PlayingModule() {
  // The sync cells come out of the kit as a command and a parameter. The command is the second
  // value less one: 65 arrives as 0x40 and 66 as 0x41. The parameter is the third value less 0x10,
  // the base of XM's set-volume range: 0x18 gives 8 and 0x20 gives 16.
  content::XmModule module = kit_test::SyncTestModule(16);
  module.patterns[0].At(0, 0, 14) = Cell(49, 64);
  module.patterns[0].At(0, SyncChannel, 14) = Cell(49, 65, 0x18);  // SetFlashStart 8
  module.patterns[0].At(2, SyncChannel, 14) = Cell(49, 66, 0x20);  // Flash 16
  return module;
}

// The machine, its interrupt vectors, the clock and the kit are global state, so each test begins
// and ends with a reset of them.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    // Stands in for the BIOS handler and must be in place before KitInit, which takes over the
    // vector. KitClose is then expected to put this same routine back.
    platform::SetVector(platform::TimerVector, {CountingBiosHandler});
    BiosTicks = 0;
    kit::ResetKit();
  }
  void TearDown() override {
    // Tests that load through Load leave the module to this line, also when they have closed the
    // kit themselves.
    if (module_) KitFreeModule(module_);
    kit::ResetKit();
    // The clock is uninstalled before it is destroyed, since the platform was given only its
    // address.
    platform::SetClock(nullptr);
    clock_.reset();
    platform::ResetMachine();
  }

  // Installs a clock and returns it with its own type, so a test can call methods that
  // platform::Clock may not have. The reference is taken before the move and stays valid, because
  // moving the unique_ptr does not move the object. Use it once per test: assigning clock_
  // destroys an earlier clock while that one is still installed.
  template <class ClockType, class... Arguments>
  ClockType& UseClock(Arguments... arguments) {
    auto clock = std::make_unique<ClockType>(arguments...);
    ClockType& installed = *clock;
    clock_ = std::move(clock);
    platform::SetClock(&installed);
    return installed;
  }

  // The settings come first because KitSetDefaults derives the output mode from them. A test that
  // wants a clock of its own installs it before this call.
  void StartKit(const kit::HostSettings& settings) {
    kit::SetHostSettings(settings);
    KitSetDefaults();
    KitConfigure();
    KitInit();
  }
  // Load at most one module per test, since TearDown frees only the one in module_. A failed
  // ASSERT leaves this helper but not the test that called it.
  void Load(const content::XmModule& module, const std::string& name) {
    ASSERT_EQ(KitLoadModule(WriteModuleFile(module, name).c_str(), &module_), KitErrorOk);
  }
  // The settings hold the recorder's address, so the recorder has to live as long as ticks can
  // reach it.
  static kit::HostSettings Recording(CountingRecorder& recorder, bool sixteenBit = true) {
    kit::HostSettings settings;
    settings.showSetupScreen = false;
    settings.recorder = &recorder;
    settings.sixteenBit = sixteenBit;
    return settings;
  }
  static kit::HostSettings SilentDevice() {
    kit::HostSettings settings;
    settings.showSetupScreen = false;
    settings.device = kit::DeviceChoice::Silent;
    return settings;
  }
  // Runs the installed timer handler once, directly. No time passes, so tests without a clock
  // control the exact number of ticks whatever the timer rate is.
  static void Tick() { platform::RaiseInterrupt(platform::TimerVector); }

  KitModule* module_ = nullptr;
  std::unique_ptr<platform::Clock> clock_;
};

TEST(KitErrors, EveryMessageOfTheKit) {
  const char* const messages[] = {"OK",
                                  "Undefined error",
                                  "Out of conventional memory",
                                  "Conventional memory heap corrupted",
                                  "Invalid conventional memory block",
                                  "Out of EMS memory",
                                  "EMS memory heap corrupted",
                                  "Invalid EMS memory block",
                                  "Expanded Memory Manager failure",
                                  "Out of soundcard memory",
                                  "Soundcard memory heap corrupted",
                                  "Invalid soundcard memory block",
                                  "Out of sample handles",
                                  "Unable to open file",
                                  "Unable to read file",
                                  "Invalid module file",
                                  "Invalid instrument in module",
                                  "Invalid pattern data in module",
                                  "Invalid channel number",
                                  "Invalid sample handle",
                                  "Sound Device channels not open",
                                  "Sound Device hardware failure",
                                  "Invalid function arguments",
                                  "File does not exist",
                                  "Invalid file handle",
                                  "Access denied",
                                  "File exists",
                                  "Too many open files",
                                  "Disk full",
                                  "Unexpected end of file",
                                  "Invalid path",
                                  "Unable to write file",
                                  "Unable to lock Virtual DMA buffer",
                                  "Unable to use Virtual DMA Services",
                                  "Invalid Virtual DMA Service version",
                                  "DPMI failure",
                                  "Invalid segment descriptor",
                                  "Out of system resources"};
  // The index is the error number, so the order of the table is part of the check; 22, for
  // example, is "Invalid function arguments". Numbers just outside 0 to 37 on both sides fall back
  // to the text of number 1.
  for (int number = 0; number < 38; ++number) EXPECT_STREQ(KitErrorMessage(number), messages[number]) << number;
  EXPECT_STREQ(KitErrorMessage(38), "Undefined error");
  EXPECT_STREQ(KitErrorMessage(-1), "Undefined error");
}

// The slot works without KitInit. The second command carries parameter 0, which shows that the
// return value, not the parameter, tells whether something was pending.
TEST_F(KitTest, PendingCommandIsOneSlotTakenOnce) {
  int32_t command = 0, parameter = 0;
  EXPECT_FALSE(KitTakeSyncCommand(&command, &parameter));
  KitPostSyncCommand(0x41, 7);
  KitPostSyncCommand(0x46, 0);  // overwrites: one slot
  ASSERT_TRUE(KitTakeSyncCommand(&command, &parameter));
  EXPECT_EQ(command, 0x46);
  EXPECT_EQ(parameter, 0);
  EXPECT_FALSE(KitTakeSyncCommand(&command, &parameter));
}

TEST_F(KitTest, LoadRefusesMissingBrokenAndThirteenChannelFilesWithTheirErrorNumbers) {
  KitModule* module = nullptr;
  EXPECT_EQ(KitLoadModule("/nonexistent/kit/data.dt2", &module), KitErrorUnableToOpenFile);
  const std::filesystem::path garbage = std::filesystem::temp_directory_path() / "kit_test_garbage.xm";
  // The file exists and opens, so the refusal has to come from its contents and carries a
  // different number than the missing file above.
  std::ofstream(garbage) << std::string(500, 'x');
  EXPECT_EQ(KitLoadModule(garbage.c_str(), &module), KitErrorInvalidModule);
  EXPECT_EQ(KitLoadModule(WriteModuleFile(kit_test::SyncTestModule(16, 13), "thirteen").c_str(), &module),
            KitErrorInvalidModule);
  // None of the three refused loads may have stored a module in the caller's pointer.
  EXPECT_EQ(module, nullptr);
  ASSERT_EQ(KitLoadModule(WriteModuleFile(kit_test::SyncTestModule(16, 14), "fourteen").c_str(), &module), KitErrorOk);
  EXPECT_EQ(KitFreeModule(module), KitErrorOk);
  // Freeing null is reported as an error, "Invalid function arguments" in the message table, and
  // does not end the program as playing or stopping null does.
  EXPECT_EQ(KitFreeModule(nullptr), 22);
}

TEST_F(KitTest, DefaultOutputModeWordFollowsTheHostSettings) {
  kit::HostSettings settings;
  // Nothing has been set since ResetKit, so this reads the built-in defaults. The changed settings
  // take effect only with the second KitSetDefaults, and neither KitConfigure nor KitInit is
  // needed for it.
  KitSetDefaults();
  EXPECT_EQ(KitOutputMode(), KitOutputMono | KitOutput16Bit);
  settings.sixteenBit = false;
  settings.stereo = true;
  kit::SetHostSettings(settings);
  KitSetDefaults();
  EXPECT_EQ(KitOutputMode(), KitOutputStereo | KitOutput8Bit);
}

TEST_F(KitTest, InitInstallsTheHandlerAndCloseRestoresVectorAndRate) {
  CountingRecorder recorder;
  StartKit(Recording(recorder));
  // Only the change of routine is checked; which handler the kit installs is its own affair.
  EXPECT_NE(platform::GetVector(platform::TimerVector).routine, &CountingBiosHandler);
  EXPECT_DOUBLE_EQ(platform::TimerRate(), MixingRate);
  EXPECT_EQ(kit::CurrentKitStatus().output, kit::ActiveOutput::Recorder);
  KitClose();
  EXPECT_EQ(platform::GetVector(platform::TimerVector).routine, &CountingBiosHandler);
  EXPECT_DOUBLE_EQ(platform::TimerRate(), platform::PowerOnTimerRate);
  EXPECT_EQ(kit::CurrentKitStatus().output, kit::ActiveOutput::None);
}

// The BIOS clock keeps its 65,536 input counts per tick: 1000 ticks of 11,931
// counts reach it 182 times, 100 ticks at 50 Hz (23,863.6 counts) 36 times.
TEST_F(KitTest, ChainsToTheBiosClockAbout18TimesASecond) {
  CountingRecorder recorder;
  StartKit(Recording(recorder));
  for (int i = 0; i < 1000; ++i) Tick();
  EXPECT_EQ(BiosTicks, 182);
  // Closing gives the vector back to the counting handler, so the second run chains to it again.
  // The count is zeroed as well, so that 36 stands for the silent device alone.
  KitClose();

  BiosTicks = 0;
  StartKit(SilentDevice());
  for (int i = 0; i < 100; ++i) Tick();
  EXPECT_EQ(BiosTicks, 36);
}

TEST_F(KitTest, VirtualClockDeliversTheMixingRate) {
  platform::VirtualClock& clock = UseClock<platform::VirtualClock>(70);
  CountingRecorder recorder;
  StartKit(Recording(recorder));
  // Taken after StartKit, so ticks delivered during the start do not count. The tolerance of one
  // tick below allows for a partial tick at either end of the ten seconds.
  const int64_t before = clock.TicksDelivered();
  // The clock was made for 70 turns a second, so 700 turns are ten seconds of virtual time.
  for (int frame = 0; frame < 70 * 10; ++frame) platform::WaitTurn();
  // Ten seconds at 100.007 Hz.
  EXPECT_NEAR(static_cast<double>(clock.TicksDelivered() - before), 1000.07, 1.0);
}

// Each tick mixes its share of 44,100 Hz at 100.007 ticks per second,
// 440.97 frames, carrying the fraction: 440 or 441, and the total after n
// ticks is floor(n x 44100 x 11931 / 1193180).
TEST_F(KitTest, RecorderReceivesEachTicksShare) {
  CountingRecorder recorder;
  StartKit(Recording(recorder));
  Load(PlayingModule(), "share");
  int32_t command, parameter;
  // Ticks before the music also reach the recorder, as silence. These 10 and the 990 after the
  // start make up the 1000 writes expected below.
  for (int i = 0; i < 10; ++i) {
    Tick();
    EXPECT_FALSE(KitTakeSyncCommand(&command, &parameter)) << "no command before the music plays";
  }
  KitPlayModule(module_, 0);
  for (int i = 0; i < 990; ++i) Tick();
  ASSERT_EQ(recorder.writes.size(), 1000u);
  for (size_t count : recorder.writes) EXPECT_TRUE(count == 440 || count == 441) << count;
  EXPECT_EQ(recorder.samples.size(), 440970u);  // floor(1000 x 440.9712)
  const auto firstSound =
      std::find_if(recorder.samples.begin(), recorder.samples.end(), [](int16_t s) { return s != 0; });
  ASSERT_NE(firstSound, recorder.samples.end()) << "the music is mixed";
  // Ten ticks mix 4409 whole frames, so index 4409 is the first sample that can belong to the
  // music.
  EXPECT_GE(firstSound - recorder.samples.begin(), 4409) << "silence before the music starts (10 ticks)";
}

// The recorder's samples are mixed on a thread of their own, timed by a
// quiet player here: after the silence before the music they are the full
// player's, tick after tick, and a module played again starts afresh.
TEST_F(KitTest, RecorderReceivesTheFullQualityMixFromEveryStart) {
  const content::XmModule module = PlayingModule();
  const std::vector<uint8_t> bytes = content::WriteXm(module);
  std::unique_ptr<kit::LoadedModule> loaded;
  ASSERT_EQ(kit::LoadedModule::Load(bytes.data(), bytes.size(), loaded), 0);
  // The reference comes straight from a ModulePlayer, without kit or timer. Its format has to be
  // the one the recorder gets, mono 16-bit at 44,100 Hz, or the samples could not be compared.
  auto full = kit::ModulePlayer::Start(*loaded, {44100, 1, false});
  ASSERT_TRUE(full);
  std::vector<int16_t> expected;
  kit::PlayedTick tick;
  // Collects about ten seconds. The longest run below is 700 ticks, roughly 308,700 frames, so the
  // reference is long enough for it. The player's ticks and the timer's differ in length, which
  // does not matter because the joined samples are compared.
  while (expected.size() < 441000 && full->PlayTick(tick)) {
    const auto* mono = reinterpret_cast<const int16_t*>(tick.audio);
    expected.insert(expected.end(), mono, mono + tick.frames);
  }

  CountingRecorder recorder;
  StartKit(Recording(recorder));
  Load(module, "full");
  for (int i = 0; i < 10; ++i) Tick();
  const size_t before = recorder.samples.size();
  // Both runs are compared with the beginning of the reference. The shorter second run would fail
  // if any position or sound of the first survived KitStopModule.
  for (const int ticks : {700, 35}) {
    const size_t start = recorder.samples.size();
    KitPlayModule(module_, 0);
    for (int i = 0; i < ticks; ++i) Tick();
    const size_t played = recorder.samples.size() - start;
    // Keeps std::equal from reading past the end of the reference.
    ASSERT_LE(played, expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.begin() + static_cast<ptrdiff_t>(played),
                           recorder.samples.begin() + static_cast<ptrdiff_t>(start)))
        << ticks;
    KitStopModule(module_);
  }
  EXPECT_TRUE(std::all_of(recorder.samples.begin(), recorder.samples.begin() + static_cast<ptrdiff_t>(before),
                          [](int16_t s) { return s == 0; }));
}

TEST_F(KitTest, EightBitMixReachesTheRecorderWidened) {
  CountingRecorder recorder;
  StartKit(Recording(recorder, false));
  EXPECT_EQ(KitOutputMode(), KitOutputMono | KitOutput8Bit);
  Load(PlayingModule(), "eight");
  KitPlayModule(module_, 0);
  for (int i = 0; i < 50; ++i) Tick();
  bool sound = false;
  for (int16_t s : recorder.samples) {
    // An 8-bit sample widened to 16 bits is a multiple of 256: 5 becomes 1280 and -3 becomes -768.
    // Silence would pass this too, hence the separate check that some sample is not zero.
    EXPECT_EQ(s % 256, 0);
    sound = sound || s != 0;
  }
  EXPECT_TRUE(sound);
}

// Rows are 6 ticks of 882 frames (44,100 x 2.5 / 125): row 2 starts at frame
// 10,584. Tick 24 has mixed 10,583 frames, tick 25 11,024: the command of row
// 2 becomes pending on tick 25; row 0's on tick 1.
TEST_F(KitTest, CommandPendingOnTheTickThatMixesItsRow) {
  CountingRecorder recorder;
  StartKit(Recording(recorder));
  Load(PlayingModule(), "pending");
  int32_t command, parameter;
  KitPlayModule(module_, 0);
  std::vector<std::pair<int, int32_t>> arrivals;
  for (int tick = 1; tick <= 40; ++tick) {
    Tick();
    // The slot is emptied on each tick, so the tick number noted is the one on which the command
    // became pending.
    if (KitTakeSyncCommand(&command, &parameter)) arrivals.push_back({tick, command});
    if (tick == 1) {
      EXPECT_EQ(parameter, 8);
    }
  }
  const std::vector<std::pair<int, int32_t>> expected = {{1, 0x40}, {25, 0x41}};
  EXPECT_EQ(arrivals, expected);
  // Still the value taken on tick 25: the 15 calls after it return false and must leave the
  // parameter alone.
  EXPECT_EQ(parameter, 16);
}

// The silent device plays one player tick per timer tick at BPM x 2/5 Hz:
// rows 0 and 1 take 12 ticks, row 2 starts on the 13th.
TEST_F(KitTest, SilentDeviceRunsAtTheMusicsTickRate) {
  CountingRecorder recorder;
  kit::HostSettings settings = SilentDevice();
  settings.recorder = &recorder;  // with the silent device nothing is mixed for it
  content::XmModule module = PlayingModule();
  // Effect 0x0F sets the tempo for values from 0x20 up, so the rate expected from row 4 on is 150
  // x 2/5 = 60 Hz.
  module.patterns[0].At(4, 0, 14) = Cell(0, 0, 0, 0x0F, 150);  // BPM 150 from row 4
  StartKit(settings);
  EXPECT_EQ(kit::CurrentKitStatus().output, kit::ActiveOutput::Silent);
  EXPECT_DOUBLE_EQ(platform::TimerRate(), 50.0) << "before the music starts";
  Load(module, "silent");
  KitPlayModule(module_, 0);
  EXPECT_DOUBLE_EQ(platform::TimerRate(), 50.0) << "BPM 125";
  std::vector<std::pair<int, int32_t>> arrivals;
  int32_t command, parameter;
  // Rows 0 to 3 take 4 x 6 = 24 ticks. The rate has to hold at 50 Hz through the last of them and
  // change only when row 4 is played.
  for (int tick = 1; tick <= 24; ++tick) {
    Tick();
    if (KitTakeSyncCommand(&command, &parameter)) arrivals.push_back({tick, command});
    EXPECT_DOUBLE_EQ(platform::TimerRate(), 50.0) << "tick " << tick;
  }
  const std::vector<std::pair<int, int32_t>> expected = {{1, 0x40}, {13, 0x41}};
  EXPECT_EQ(arrivals, expected);
  Tick();  // the first tick of row 4
  EXPECT_DOUBLE_EQ(platform::TimerRate(), 60.0);
  EXPECT_TRUE(recorder.writes.empty());
  // Stopping returns the timer to the rate it had before the music, although the module was last
  // at BPM 150.
  KitStopModule(module_);
  EXPECT_DOUBLE_EQ(platform::TimerRate(), 50.0);
}

TEST_F(KitTest, SilentDeviceTicksInVirtualTime) {
  platform::VirtualClock& clock = UseClock<platform::VirtualClock>(70);
  content::XmModule module = PlayingModule();
  // Here the tempo is the module's starting one, so the rate has to be right from KitPlayModule
  // on, without an effect that changes it. 350 turns at 70 a second are 5 seconds, or 400 ticks.
  module.bpm = 200;
  StartKit(SilentDevice());
  Load(module, "silent_clock");
  KitPlayModule(module_, 0);
  const int64_t before = clock.TicksDelivered();
  for (int frame = 0; frame < 70 * 5; ++frame) platform::WaitTurn();
  EXPECT_NEAR(static_cast<double>(clock.TicksDelivered() - before), 5 * 80.0, 1.0);  // 200 x 2/5 Hz
}

TEST_F(KitTest, StoppingClearsThePendingCommand) {
  CountingRecorder recorder;
  StartKit(Recording(recorder));
  Load(PlayingModule(), "stop");
  KitPlayModule(module_, 0);
  // Row 0's command becomes pending on this tick and is deliberately not taken, so that stopping
  // has something to clear.
  Tick();
  KitStopModule(module_);
  int32_t command, parameter;
  EXPECT_FALSE(KitTakeSyncCommand(&command, &parameter));
  // Row 2's command would come on tick 25, so 40 ticks are enough to show that the stopped module
  // posts nothing more.
  for (int i = 0; i < 40; ++i) Tick();
  EXPECT_FALSE(KitTakeSyncCommand(&command, &parameter));
}

// ---- Real time through SDL ------------------------------------------------------

using test_environment::ScopedEnvironment;

TEST_F(KitTest, PlaysInRealTimeUnderSdlsDummyDriver) {
  // Has to be set before StartKit, because SDL picks its audio driver when the audio subsystem
  // starts.
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  platform::RealTimeClock& clock = UseClock<platform::RealTimeClock>();
  kit::HostSettings settings;
  settings.showSetupScreen = false;
  StartKit(settings);
  ASSERT_EQ(kit::CurrentKitStatus().output, kit::ActiveOutput::SdlDevice) << "autodetect opens SDL's default device";
  EXPECT_DOUBLE_EQ(platform::TimerRate(), MixingRate);
  // Ticks come from this clock instead of Tick. It is started once the kit's handler is installed
  // and stopped only after KitClose has taken the handler out.
  clock.Start();
  Load(PlayingModule(), "dummy");
  KitPlayModule(module_, 0);
  std::vector<int32_t> commands;
  int32_t command, parameter;
  EXPECT_TRUE(test_wait::WaitUntil(
      [&] {
        // The two commands are 10,584 frames apart, 0.24 seconds at 44,100 Hz, so frequent polling
        // takes the first before the second overwrites it in the single slot.
        if (KitTakeSyncCommand(&command, &parameter)) commands.push_back(command);
        return commands.size() >= 2;
      },
      std::chrono::milliseconds(2)));
  EXPECT_EQ(commands, (std::vector<int32_t>{0x40, 0x41}));
  EXPECT_GT(clock.TicksDelivered(), 0);
  KitStopModule(module_);
  KitClose();
  clock.Stop();
}

TEST_F(KitTest, WritesAudibleMusicUnderSdlsDiskDriver) {
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "kit_test_disk_audio.raw";
  // A file left by an earlier run would satisfy the size check below before anything had been
  // written.
  std::filesystem::remove(file);
  ScopedEnvironment driver("SDL_AUDIODRIVER", "disk");
  ScopedEnvironment output("SDL_DISKAUDIOFILE", file.string().c_str());
  kit::HostSettings settings;
  settings.showSetupScreen = false;
  StartKit(settings);
  ASSERT_EQ(kit::CurrentKitStatus().output, kit::ActiveOutput::SdlDevice);
  // The test installs no clock and raises no tick, so the sound has to reach SDL without help from
  // the timer handler.
  Load(PlayingModule(), "disk");
  KitPlayModule(module_, 0);
  EXPECT_TRUE(
      test_wait::WaitUntil([&] { return std::filesystem::exists(file) && std::filesystem::file_size(file) >= 44100; },
                           std::chrono::milliseconds(10)))
      << "the disk driver wrote less than a quarter second of sound";
  KitStopModule(module_);
  // The device is closed before the file is read, so the driver is no longer writing to it. The
  // size alone would also be met by silence, so the bytes are searched for one that is not zero.
  KitClose();
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(std::any_of(bytes.begin(), bytes.end(), [](char b) { return b != 0; }));
}

// A device that will not open leaves SDL's audio subsystem running until
// the kit stops it: stopping it joins SDL's device watcher, which would hold
// up the first frame by up to a tenth of a second on a machine without sound.
TEST(SdlAudioTest, AFailedOpenLeavesTheAudioSubsystemRunningUntilItIsStopped) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  // Brings the subsystem to a known stopped state, whatever ran earlier in this process.
  kit::StopSdlAudio();
  std::string failure;
  EXPECT_EQ(kit::SdlAudioOutput::Open("no such device", 44100, 1, false, nullptr, nullptr, failure), nullptr);
  EXPECT_FALSE(failure.empty());
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  kit::StopSdlAudio();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// ---- Fatal errors -----------------------------------------------------------------

void CleanupThatSpeaks() { std::fputs("cleanup ran\n", stderr); }

TEST_F(KitTest, ChosenDeviceThatCannotOpenEndsTheProgram) {
  ScopedEnvironment driver("SDL_AUDIODRIVER", "dummy");
  kit::HostSettings settings;
  settings.showSetupScreen = false;
  // An explicitly chosen device has no fallback: failing to open it is fatal.
  settings.device = kit::DeviceChoice::SdlDevice;
  settings.sdlDeviceName = "no such device";
  // The body runs in a child process, so neither the exit nor the started kit touches this one.
  // The pattern is anchored at both ends, so it must match all of stderr, and the cleanup's line
  // has to come before the error message.
  EXPECT_EXIT(
      {
        KitSetFatalCleanup(CleanupThatSpeaks);
        StartKit(settings);
      },
      ::testing::ExitedWithCode(255), "^cleanup ran\nMIDAS Error: Sound Device hardware failure\n$");
}

TEST_F(KitTest, FatalErrorsOfPlayStopAndClose) {
  CountingRecorder recorder;
  // Fails without the kit having been started, and with no cleanup set only the message appears.
  EXPECT_EXIT(KitPlayModule(nullptr, 0), ::testing::ExitedWithCode(255), "^MIDAS Error: Invalid function arguments\n$");
  EXPECT_EXIT(
      {
        StartKit(Recording(recorder));
        KitStopModule(nullptr);
      },
      ::testing::ExitedWithCode(255), "^MIDAS Error: Invalid function arguments\n$");
  // Closing a kit that was not started is fatal too, with a prefix of its own, and the cleanup
  // still runs before the message.
  EXPECT_EXIT(
      {
        KitSetFatalCleanup(CleanupThatSpeaks);
        KitClose();
      },
      ::testing::ExitedWithCode(255),
      "^cleanup ran\nFATAL MIDAS uninitialization failure: Invalid function arguments\n$");
}

// A fatal error closes the kit first: the timer vector is the BIOS's again
// when the show's cleanup runs.
void CleanupChecksTheVector() {
  // Speaks only if the vector has already been restored. A cleanup that ran too early would print
  // nothing, and the pattern in the next test would not match.
  if (platform::GetVector(platform::TimerVector).routine == &CountingBiosHandler)
    std::fputs("vector restored\n", stderr);
}

TEST_F(KitTest, FatalErrorClosesTheKitBeforeTheCleanup) {
  CountingRecorder recorder;
  EXPECT_EXIT(
      {
        StartKit(Recording(recorder));
        KitSetFatalCleanup(CleanupChecksTheVector);
        KitPlayModule(nullptr, 0);
      },
      ::testing::ExitedWithCode(255), "^vector restored\nMIDAS Error: Invalid function arguments\n$");
}

}  // namespace

namespace {

// A module that changes note every few rows on two channels, one of them
// sliding, so that the voices' positions move at many rates.
content::XmModule MovingModule() {
  content::XmModule module = kit_test::SyncTestModule(64);
  // Each step writes to two rows, so the bound is on row + 1. The last pair is rows 60 and 61.
  for (int row = 0; row + 1 < 64; row += 3) {
    module.patterns[0].At(row, 0, 14) = kit_test::Cell(static_cast<uint8_t>(30 + row % 40), 64);
    // Effect 0x01 is XM's upward slide, so this voice's pitch keeps moving between notes.
    module.patterns[0].At(row + 1, 1, 14) = kit_test::Cell(static_cast<uint8_t>(70 - row % 30), 50, 0, 0x01, 0x08);
  }
  return module;
}

// Advances the player as a side effect, so successive calls return consecutive stretches of the
// music. The result is shorter than asked for if the player ends first, and the player must have
// been started as mono 16-bit.
std::vector<int16_t> PlayTicks(kit::ModulePlayer& player, int ticks) {
  std::vector<int16_t> samples;
  kit::PlayedTick tick;
  for (int i = 0; i < ticks && player.PlayTick(tick); ++i) {
    const auto* mono = reinterpret_cast<const int16_t*>(tick.audio);
    samples.insert(samples.end(), mono, mono + tick.frames);
  }
  return samples;
}

// The fast-forward renders quietly: silent, and the player leaves it where
// it would be at full quality, so that from the second tick after it on the
// sound is the same to the sample (the first ramps up from the silence).
TEST(ModulePlayerQuietTest, LeavesThePlayerWhereFullQualityWould) {
  const std::vector<uint8_t> bytes = content::WriteXm(MovingModule());
  const kit::PlayerFormat format{44100, 1, false};
  for (const int quietTicks : {1, 37, 250}) {
    // Each player gets a module loaded for itself, so nothing one of them changes can reach the
    // other.
    std::unique_ptr<kit::LoadedModule> fullModule, quietModule;
    ASSERT_EQ(kit::LoadedModule::Load(bytes.data(), bytes.size(), fullModule), 0);
    ASSERT_EQ(kit::LoadedModule::Load(bytes.data(), bytes.size(), quietModule), 0);
    auto full = kit::ModulePlayer::Start(*fullModule, format);
    auto quiet = kit::ModulePlayer::Start(*quietModule, format);
    ASSERT_TRUE(full && quiet);

    // Both players have to stand at the same tick before the comparison. For 37 the full one plays
    // 38 ticks here, and the other plays 37 quiet ones and one audible tick that is thrown away
    // because of its ramp. The 300 ticks compared then start at the 39th in both.
    PlayTicks(*full, quietTicks + 1);
    quiet->SetQuiet(true);
    const std::vector<int16_t> unheard = PlayTicks(*quiet, quietTicks);
    EXPECT_TRUE(std::all_of(unheard.begin(), unheard.end(), [](int16_t v) { return v == 0; })) << quietTicks;
    quiet->SetQuiet(false);
    PlayTicks(*quiet, 1);
    const std::vector<int16_t> heard = PlayTicks(*quiet, 300);
    const std::vector<int16_t> expected = PlayTicks(*full, 300);
    // Two silent stretches would be equal as well, so the reference must contain sound.
    EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](int16_t v) { return v != 0; }));
    EXPECT_EQ(heard, expected) << quietTicks;
  }
}

}  // namespace
