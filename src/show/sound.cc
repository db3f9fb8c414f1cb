/*
 * Sets up the kit, loads the music and hooks the sync timer onto the timer vector, then undoes it
 * all. SoundStart and SoundShutdown need a SoundSetup that returned 1; after a 0 no module is held
 * and the vector is untouched.
 */
#include "show/sound.h"

#include "kit/kit.h"
#include "platform/pc.h"
#include "show/sync_timer.h"

namespace {
const char* const MusicFileName = "data.dt2";

KitModule* Module = nullptr;
int LastError = KitErrorOk;
bool TimerInstalled = false;
}  // namespace

int SoundSetup() {
  KitSetDefaults();
  KitConfigure();
  // Comes after KitConfigure so that mono overrides its choice.
  KitOutputMode() = (KitOutputMode() | KitOutputMono) & ~KitOutputStereo;
  KitInit();
  const int error = KitLoadModule(MusicFileName, &Module);
  if (error != KitErrorOk) {
    LastError = error;
    Module = nullptr;
    return 0;
  }
  // Saved before the new handler goes in, because SyncTimerHandler calls it on every tick.
  PreviousTimerHandler = platform::GetVector(platform::TimerVector);
  platform::SetVector(platform::TimerVector, {SyncTimerHandler});
  TimerInstalled = true;
  return 1;
}

int SoundStart() {
  KitPlayModule(Module, 0);
  return 1;
}

int SoundShutdown() {
  KitStopModule(Module);
  const int error = KitFreeModule(Module);
  Module = nullptr;
  if (error != KitErrorOk) LastError = error;
  platform::SetVector(platform::TimerVector, PreviousTimerHandler);
  TimerInstalled = false;
  KitClose();
  return error == KitErrorOk ? 1 : 0;
}

int SoundClose() {
  KitClose();
  return 1;
}

int SoundLastError() { return LastError; }
bool SyncTimerInstalled() { return TimerInstalled; }

void ResetSound() {
  Module = nullptr;
  LastError = KitErrorOk;
  TimerInstalled = false;
}
