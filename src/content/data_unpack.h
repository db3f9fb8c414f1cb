// `show-data unpack`: every block of data.dt1 as a file a person can open.
#pragma once

#include <filesystem>
#include <string>

namespace content {

// Writes OUTDIR/<block>.png (pictures and textures in the palette of the
// scene that shows them, maps and tables in grey, shade tables also in their
// palette), palette swatches, <scene>.json with an OBJ per object posed at
// frame 0, and contact-sheet.png. Returns an empty string or the line that
// says what failed.
std::string UnpackDataFile(const std::filesystem::path& dataFile, const std::filesystem::path& folder);

}  // namespace content
