#include "display/video_mode.h"

#include "platform/pc.h"

void SetVideoMode(uint8_t mode) {
  platform::Registers registers;
  registers.eax = mode;  // AH = 00h: set mode, AL = the mode
  platform::VideoInterrupt(registers);
}
