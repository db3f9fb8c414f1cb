/*
 * Loads the music and the picture file with the loaders the show uses and gathers what is wrong
 * with them as lines of text. Both checks append to the same list of problems and return their
 * part of the summary, which is empty when the file does not load. A bad folder ends the check at
 * once, but a fault in one file does not keep the other from being looked at.
 */
#include "content/data_check.h"

#include <algorithm>

#include "content/data_load.h"
#include "engine3d/scene.h"
#include "kit/kit.h"
#include "kit/sync_cues.h"
#include "show/data_file.h"
#include "show/show_blocks.h"
#include "show/sync_commands.h"

namespace content {

namespace {

// Faces that the show can draw: only kind 0 is given both its textures.
// `where` names the file and the scene.
void CheckSceneFaces(const std::string& where, const Scene& scene, std::vector<std::string>& problems) {
  // Faces are counted per object, so an object with hundreds of bad faces gives one line for each
  // sort of fault. A null pointer stands for a record without a drawable face and has to be tested
  // before the cast, which also gives null for a face of another class.
  for (int32_t i = 0; i < scene.objectCount; ++i) {
    const SceneObject& object = scene.objects[i];
    int32_t empty = 0, untextured = 0;
    for (const auto& face : object.faces) {
      if (face == nullptr)
        ++empty;
      else if (dynamic_cast<const EnvTexturedFace*>(face.get()) == nullptr)
        ++untextured;
    }
    const std::string subject = where + ", object " + std::to_string(i) + ": ";
    if (empty > 0) problems.push_back(subject + std::to_string(empty) + " face records of kind 3, 4 or 5");
    if (untextured > 0) {
      problems.push_back(subject + std::to_string(untextured) +
                         " faces of kinds 1, 2, 6 or 7, which draw from the empty texture slot 2");
    }
    if (object.hasTexCoords == 0) problems.push_back(subject + "no texture coordinates");
  }
}

int32_t FaceCount(const Scene& scene) {
  int32_t faces = 0;
  for (const SceneObject& object : scene.objects) faces += object.faceCount;
  return faces;
}

std::string CheckDataFile(const std::filesystem::path& path, std::vector<std::string>& problems) {
  LoadedDataFile data;
  if (const auto failure = LoadDataFile(path, data)) {
    problems.push_back(path.string() + ": " + failure->reason);
    return {};
  }
  DataFile& file = data.file;
  // Taken before the loop below, which reads on and would add the trailing bytes to the count.
  const uint64_t decoded = file.BytesDelivered();
  // Anything after Q is never read: a sign of blocks of the wrong size.
  uint64_t trailing = 0;
  uint8_t byte;
  while (true) {
    // The end shows only after a read has gone past it, so the test follows the read and that last
    // byte is not counted. Three trailing bytes take four reads.
    file.Read(&byte, 1);
    if (file.PassedEnd()) break;
    ++trailing;
  }
  if (trailing > 0) {
    problems.push_back(path.string() + ": " + std::to_string(trailing) + " decoded bytes follow the last block Q");
  }
  for (std::string_view name : PaletteNames) {
    const uint8_t* palette = data.blocks.Named(name);
    for (int i = 0; i < PaletteBytes; ++i) {
      // VGA palette registers hold 6 bits a channel, hence 63. Value 200, for example, is entry 66
      // (200 / 3), blue (200 % 3 = 2).
      if (palette[i] > 63) {
        static const char* const Channels[] = {"red", "green", "blue"};
        problems.push_back(path.string() + ": palette " + std::string(name) + " entry " + std::to_string(i / 3) + " " +
                           Channels[i % 3] + " is " + std::to_string(palette[i]) + ", above 63");
        // Leaves this palette at its first bad value, so a palette stored with 8-bit colours gives
        // one line, not hundreds. The other palettes are still checked.
        break;
      }
    }
  }
  CheckSceneFaces(path.string() + ": " + std::string(FirstSceneName), data.first, problems);
  CheckSceneFaces(path.string() + ": " + std::string(SecondSceneName), data.second, problems);
  return "data.dt1: " + std::to_string(DataBlocks.size()) + " blocks, " + std::to_string(decoded) +
         " decoded bytes; first 3D scene " + std::to_string(data.first.objectCount) + " object, " +
         std::to_string(FaceCount(data.first)) + " faces; second 3D scene " + std::to_string(data.second.objectCount) +
         " objects, " + std::to_string(FaceCount(data.second)) + " faces";
}

// data.dt2 as the kit loads it for the show, and whether one pass of the song
// carries the show to its end.
std::string CheckModule(const std::filesystem::path& path, std::vector<std::string>& problems) {
  kit::ModuleFileSummary module;
  std::string detail;
  // Zero means success. The detail is optional and is put in brackets only when the loader gave
  // one.
  if (const int error = kit::SummariseModuleFile(path.string().c_str(), module, detail); error != 0) {
    problems.push_back(path.string() + ": " + std::string(KitErrorMessage(error)) +
                       (detail.empty() ? "" : " (" + detail + ")"));
    return {};
  }
  const auto sceneCommands = std::count_if(module.cues.begin(), module.cues.end(),
                                           [](const kit::SyncCue& cue) { return cue.command == NextScene; });
  // Only too few commands is a problem; a song with more than needed passes.
  if (sceneCommands < SceneCommandsToTheEnd) {
    problems.push_back(path.string() + ": one pass of the song holds " + std::to_string(sceneCommands) +
                       " scene commands; the show needs " + std::to_string(SceneCommandsToTheEnd) +
                       " to reach its end");
  }
  // Seconds are cut, not rounded: 61.9 is reported as 61.
  return "data.dt2: " + std::to_string(module.channels) + " channels, " + std::to_string(module.patterns) +
         " patterns, " + std::to_string(static_cast<int>(module.seconds)) + " s, " + std::to_string(sceneCommands) +
         " scene commands";
}

// Why `folder` is no folder to check; empty when it is one.
std::string NotAFolder(const std::filesystem::path& folder) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(folder, error);
  // Tested before the error code, because a missing path may set that as well and would then get
  // the vaguer message.
  if (status.type() == std::filesystem::file_type::not_found) return "no such folder";
  if (error) return "cannot look into it (" + error.message() + ")";
  // A link to a folder passes, since status follows links.
  if (status.type() != std::filesystem::file_type::directory) return "not a folder";
  return {};
}

}  // namespace

CheckReport CheckDataFolder(const std::filesystem::path& folder) {
  CheckReport report;
  if (const std::string problem = NotAFolder(folder); !problem.empty()) {
    report.problems.push_back(folder.string() + ": " + problem);
    return report;
  }
  // In the show's order: the music is loaded before the pictures.
  const std::string music = CheckModule(folder / "data.dt2", report.problems);
  // The separator is added even when one part is empty, so the summary is whole only if the list
  // of problems is empty.
  report.summary = CheckDataFile(folder / "data.dt1", report.problems) + "; " + music;
  return report;
}

}  // namespace content
