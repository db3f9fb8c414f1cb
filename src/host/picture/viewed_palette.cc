/*
 * Returns static black or a pointer into `frame`, which must outlive its use.
 */
#include "host/picture/viewed_palette.h"

namespace host {

const uint8_t* ViewedPalette(const platform::ScanOutFrame& frame) {
  static constexpr uint8_t Black[768] = {};
  return frame.biosPalette ? Black : frame.palette.data();
}

}  // namespace host
