#include "kit/setup_screen.h"

#include <curses.h>
#include <signal.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iterator>

namespace kit {
namespace {

constexpr int EscapeKey = 27;
constexpr int EscapeDelayMs = 50;

struct Field {
  const char* label;
  std::vector<std::string> values;
  size_t selected = 0;
};

enum FieldIndex { DeviceField, RateField, ModeField, FieldCount };

// The output modes in the order the screen offers them: the show always
// mixes mono, so the screen offers only the sample width.
struct OutputModeEntry {
  const char* text;
  bool sixteenBit;
};
constexpr OutputModeEntry OutputModes[] = {
    {"8-bit mono", false},
    {"16-bit mono", true},
};

// Owns the curses screen: endwin restores the terminal's modes. Curses
// installs handlers of its own for the signals it cares about, where none
// was set; they are put back as they were when the screen closes, so a later
// signal meets the program's own handling, not a curses exit.
class CursesScreen {
 public:
  CursesScreen() {
    for (size_t i = 0; i < std::size(CursesSignals); ++i) sigaction(CursesSignals[i], nullptr, &before_[i]);
    screen_ = newterm(nullptr, stdout, stdin);
  }
  ~CursesScreen() {
    if (screen_) {
      endwin();
      delscreen(screen_);
    }
    for (size_t i = 0; i < std::size(CursesSignals); ++i) sigaction(CursesSignals[i], &before_[i], nullptr);
  }
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;
  bool Open() const { return screen_ != nullptr; }

 private:
  static constexpr int CursesSignals[] = {SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGWINCH};
  struct sigaction before_[std::size(CursesSignals)];
  SCREEN* screen_ = nullptr;
};

std::vector<Field> MakeFields(const std::vector<std::string>& sdlDevices, const KitChoice& choice) {
  std::vector<Field> fields(FieldCount);
  Field& device = fields[DeviceField];
  device.label = "Output device";
  device.values.push_back("Autodetect");
  device.values.insert(device.values.end(), sdlDevices.begin(), sdlDevices.end());
  device.values.push_back("No sound");
  if (choice.device == DeviceChoice::Silent) device.selected = device.values.size() - 1;
  if (choice.device == DeviceChoice::SdlDevice) {
    const auto found = std::find(sdlDevices.begin(), sdlDevices.end(), choice.sdlDeviceName);
    if (found != sdlDevices.end()) device.selected = 1 + static_cast<size_t>(found - sdlDevices.begin());
  }

  Field& rate = fields[RateField];
  rate.label = "Mixing rate";
  for (int hz : SetupMixingRates) rate.values.push_back(std::to_string(hz) + " Hz");
  const auto rateFound = std::find(std::begin(SetupMixingRates), std::end(SetupMixingRates), choice.mixingRate);
  rate.selected =
      rateFound != std::end(SetupMixingRates) ? static_cast<size_t>(rateFound - std::begin(SetupMixingRates)) : 2;

  Field& mode = fields[ModeField];
  mode.label = "Output mode";
  for (size_t i = 0; i < std::size(OutputModes); ++i) {
    mode.values.push_back(OutputModes[i].text);
    if (OutputModes[i].sixteenBit == choice.sixteenBit) mode.selected = i;
  }
  return fields;
}

KitChoice ChoiceOf(const std::vector<Field>& fields, const std::vector<std::string>& sdlDevices) {
  KitChoice choice;
  const size_t device = fields[DeviceField].selected;
  if (device == 0) {
    choice.device = DeviceChoice::Autodetect;
  } else if (device == fields[DeviceField].values.size() - 1) {
    choice.device = DeviceChoice::Silent;
  } else {
    choice.device = DeviceChoice::SdlDevice;
    choice.sdlDeviceName = sdlDevices[device - 1];
  }
  choice.mixingRate = SetupMixingRates[fields[RateField].selected];
  choice.sixteenBit = OutputModes[fields[ModeField].selected].sixteenBit;
  return choice;
}

void Draw(const std::vector<Field>& fields, size_t line) {
  erase();
  mvaddstr(1, 2, "Sound setup");
  for (size_t i = 0; i < fields.size(); ++i) {
    const int y = 3 + static_cast<int>(i);
    mvprintw(y, 4, "%-28s", fields[i].label);
    if (i == line) attron(A_REVERSE);
    printw("< %s >", fields[i].values[fields[i].selected].c_str());
    if (i == line) attroff(A_REVERSE);
  }
  const int hints = 4 + static_cast<int>(fields.size());
  mvaddstr(hints, 2, "Up/Down: line   Left/Right: change");
  mvaddstr(hints + 1, 2, "Enter: start with this choice   Esc: keep the saved choice");
  refresh();
}

// Both cursor-key encodings, whatever the terminal description says.
void DefineCursorKeys() {
  const struct {
    const char* sequence;
    int key;
  } keys[] = {{"\033[A", KEY_UP}, {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT},
              {"\033OA", KEY_UP}, {"\033OB", KEY_DOWN}, {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT}};
  for (const auto& k : keys) define_key(k.sequence, k.key);
}

// The stop signals stay blocked while the screen draws and reads, and are let
// through only while it waits for a key, so one that comes to this thread at
// any moment wakes the wait instead of slipping in just before it. One that
// another thread of the process takes is seen at the next look, a few times a
// second.
class StopSignalWait {
 public:
  StopSignalWait() {
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : {SIGINT, SIGQUIT, SIGTERM}) sigaddset(&stops, signal);
    sigprocmask(SIG_BLOCK, &stops, &open_);
  }
  ~StopSignalWait() { sigprocmask(SIG_SETMASK, &open_, nullptr); }
  StopSignalWait(const StopSignalWait&) = delete;
  StopSignalWait& operator=(const StopSignalWait&) = delete;

  // Waits until a key can be read (true), or `stopRequested` says to stop (false).
  bool ForKey(bool (*stopRequested)()) const {
    constexpr timespec LookEvery{0, 100'000'000};
    for (;;) {
      if (stopRequested != nullptr && stopRequested()) return false;
      fd_set keys;
      FD_ZERO(&keys);
      FD_SET(STDIN_FILENO, &keys);
      const int ready = pselect(STDIN_FILENO + 1, &keys, nullptr, nullptr, &LookEvery, &open_);
      if (ready > 0 || (ready < 0 && errno != EINTR)) return true;  // a key, or an error the read reports
    }
  }

 private:
  sigset_t open_;
};

}  // namespace

std::optional<KitChoice> RunSetupScreen(const std::vector<std::string>& sdlDevices, const KitChoice& highlighted,
                                        bool (*stopRequested)()) {
  CursesScreen screen;
  if (!screen.Open()) return std::nullopt;
  cbreak();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  set_escdelay(EscapeDelayMs);
  curs_set(0);
  DefineCursorKeys();

  std::vector<Field> fields = MakeFields(sdlDevices, highlighted);
  size_t line = 0;
  const StopSignalWait wait;
  for (;;) {
    Draw(fields, line);
    Field& field = fields[line];
    if (!wait.ForKey(stopRequested)) return std::nullopt;
    switch (getch()) {
      case KEY_UP: line = line == 0 ? 0 : line - 1; break;
      case KEY_DOWN: line = std::min(line + 1, fields.size() - 1); break;
      case KEY_LEFT: field.selected = (field.selected + field.values.size() - 1) % field.values.size(); break;
      case KEY_RIGHT: field.selected = (field.selected + 1) % field.values.size(); break;
      case '\r':
      case '\n':
      case KEY_ENTER: return ChoiceOf(fields, sdlDevices);
      case EscapeKey:
      case ERR: return std::nullopt;
      default: break;
    }
  }
}

}  // namespace kit
