/*
 * Runs every generator on its own thread against one shared set of blocks, waits for them all, and
 * fills the fixed-size blocks left empty with zeros. No lock guards the set, which holds together
 * only while no two jobs touch the same block. Failures are kept per job and raised on the calling
 * thread after the last join. The progress printer is independent of this and only formats lines
 * for a stream.
 */
#include "content/show_data_build.h"

#include <exception>
#include <thread>
#include <vector>

#include "content/art/art_coast.h"
#include "content/art/art_flight.h"
#include "content/art/art_fractal.h"
#include "content/art/art_glass.h"
#include "content/art/art_highlight.h"
#include "content/art/art_kit.h"
#include "content/art/art_pearl.h"
#include "content/art/art_plankton.h"
#include "content/art/art_reef.h"
#include "content/art/art_relief.h"
#include "content/art/art_water.h"
#include "content/art/art_waves.h"
#include "content/meshes/scene_flight.h"
#include "content/meshes/scene_orbit.h"
#include "content/writers/scene_writer.h"

namespace content {

namespace {

struct Job {
  const char* name;
  std::function<void(DataBlockSet&)> make;
};

// Blocks that no scene reads: zeros, which cost a few bytes of the file.
void MakeUnusedBlocks(DataBlockSet& blocks) {
  // Emptiness marks a block as unused, so this may run only after all generators are done.
  for (size_t i = 0; i < DataBlocks.size(); ++i) {
    if (DataBlocks[i].kind == BlockKind::Fixed && blocks[i].empty()) blocks[i].assign(DataBlocks[i].bytes, 0);
  }
}

// The slowest first, so that they start at once.
std::vector<Job> Jobs() {
  // The list order is also the order of joining, of progress reports and of precedence among
  // failures.
  return {
      {"sea floor, V and Q (P8)", MakeHighlightArt},
      {"seahorse valley (P5)", MakeFractalArt},
      {"mosaic (P0)", MakeFlightArt},
      {"title and panels (P1)", MakeWaterArt},
      {"night coast (P2)", MakeCoastArt},
      {"coral ribbon (P4)", MakeReefArt},
      {"evening swell (P6)", MakeWavesArt},
      {"pearl and rings (P7)", MakePearlArt},
      {"plankton (P9)", MakePlanktonArt},
      {"kelp through glass (P10)", MakeGlassArt},
      {"bronze plaque (P11)", MakeReliefArt},
      {"flight scene", [](DataBlockSet& b) { b[block::FirstScene.number] = WriteSceneBlock(BuildFlightScene()); }},
      {"orbit scene", [](DataBlockSet& b) { b[block::SecondScene.number] = WriteSceneBlock(BuildOrbitScene()); }},
  };
}

}  // namespace

DataBlockSet BuildDataBlocks(const BuildProgress& progress) {
  const std::vector<Job> jobs = Jobs();
  DataBlockSet blocks;
  // Full size from the start, so each thread writes its own slot and the vector never moves.
  std::vector<std::exception_ptr> failures(jobs.size());
  std::vector<std::thread> threads;
  threads.reserve(jobs.size());
  for (size_t i = 0; i < jobs.size(); ++i) {
    // i is copied because the loop goes on changing it; the rest is held by reference, which lasts
    // because the threads are joined before this function returns.
    threads.emplace_back([&, i] {
      try {
        jobs[i].make(blocks);
      } catch (...) {
        // An exception that left the thread function would end the whole program.
        failures[i] = std::current_exception();
      }
    });
  }
  for (size_t i = 0; i < jobs.size(); ++i) {
    // A job that finishes early is reported only once those before it in the list are done, so
    // `done` rises by one each time.
    threads[i].join();
    if (progress) progress(jobs[i].name, static_cast<int>(i + 1), static_cast<int>(jobs.size()));
  }
  // Of several failures the first in list order is thrown and the others are dropped.
  for (const auto& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
  MakeUnusedBlocks(blocks);
  return blocks;
}

void BuildProgressLines::Step(const std::string& line) {
  // The return goes back to the line's start and the escape sequence clears what a longer earlier
  // line left. No newline follows, hence the flush.
  std::fprintf(stream_, terminal_ ? "\r%s\033[K" : "%s\n", line.c_str());
  std::fflush(stream_);
}

void BuildProgressLines::Say(const std::string& line) {
  // Replaces a pending step in the same way, then ends the line so that later output starts below
  // it.
  std::fprintf(stream_, terminal_ ? "\r%s\033[K\n" : "%s\n", line.c_str());
  std::fflush(stream_);
}

}  // namespace content
