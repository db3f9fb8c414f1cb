// How much of the pictures the H.264 video keeps: Best (the default) keeps
// their hard edges and dithering, for keeping and editing; Share makes a
// file about a quarter of the size, for sending and uploading. The lossless
// video has no quality to choose.
#pragma once

namespace host {

enum class VideoQuality { Best, Share };

}  // namespace host
