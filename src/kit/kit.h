// The sound kit: configuration screen, audio devices, the Extended Module
// player and its timer. The show calls the operations below in the order of
// its sound set-up; the kit's fatal errors end the program itself.
#pragma once

#include <cstddef>
#include <cstdint>

// Output-mode word bits.
constexpr uint32_t KitOutputMono = 1;
constexpr uint32_t KitOutputStereo = 2;
constexpr uint32_t KitOutput8Bit = 4;
constexpr uint32_t KitOutput16Bit = 8;

struct KitModule;  // a loaded module (opaque to the show)

void KitSetDefaults();
// The setup screen; the result is not examined by the show.
int KitConfigure();
// The output-mode word of the current configuration (read and written by the show).
uint32_t& KitOutputMode();
// Starts the chosen device and the kit's timer handler on vector 8.
// A device that cannot be opened is a fatal error.
void KitInit();
// The largest module file the kit reads. Modules are small; the limit keeps
// a damaged or endless file from growing without bound.
constexpr size_t MaxModuleFileBytes = size_t{32} << 20;

// Loads a module; returns 0 and sets *module, or an error number.
int KitLoadModule(const char* fileName, KitModule** module);
// What the last failed KitLoadModule found beyond its error number (a file
// that is not a regular file, or too large to be a module); empty otherwise.
const char* KitLoadFailureDetail();
void KitPlayModule(KitModule* module, int extraChannels);
void KitStopModule(KitModule* module);
// Returns 0 or an error number.
int KitFreeModule(KitModule* module);
// Closes the device and puts back the timer handler that KitInit replaced.
void KitClose();

// The message of a kit error number ("Unable to open file", ...).
const char* KitErrorMessage(int errorNumber);

// The pending sync command: one slot, set by the player when the row that
// carries a command is heard, taken (and cleared) by the show's sync timer.
// Returns false when nothing is pending.
bool KitTakeSyncCommand(int32_t* command, int32_t* parameter);
// Puts a command into the slot (the player, and scripted tests).
void KitPostSyncCommand(int32_t command, int32_t parameter);

// The show registers what must be undone before a fatal kit error ends the
// process (keyboard handler, display); the kit calls it, then exits 255.
void KitSetFatalCleanup(void (*cleanup)());

// Kit error numbers used by the show.
constexpr int KitErrorOk = 0;
constexpr int KitErrorUnableToOpenFile = 13;
constexpr int KitErrorUnableToRead = 14;
constexpr int KitErrorInvalidModule = 15;
