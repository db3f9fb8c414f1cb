#include "content/show_data_tool.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "common/command_line.h"
#include "content/data_check.h"
#include "content/data_unpack.h"
#include "content/show_data_build.h"
#include "content/song/song.h"
#include "content/writers/data_file_writer.h"

namespace content {

namespace {

constexpr const char* Usage = "usage: show-data build [--out DIR] | check DIR | unpack data.dt1 OUTDIR | syncs FILE\n";

constexpr const char* Help =
    "\nMakes, checks and takes apart the show's data files.\n\n"
    "commands:\n"
    "  build [--out DIR]       make data.dt1 and data.dt2 (in DIR, default .)\n"
    "  check DIR               check both files in DIR as the show will read them\n"
    "  unpack data.dt1 OUTDIR  every block as a PNG, JSON or OBJ file, and a contact sheet\n"
    "  syncs FILE              the cue sheet of a song's sync channel, with the scene\n"
    "                          number (as show --scene takes it) each scene command starts\n"
    "\noptions:\n";

constexpr const char* ExitStatuses =
    "\nexit status: 0 done, 1 a file cannot be read, written or used (check: problems\n"
    "found), 2 a bad command line\n";

int UnknownCommand(std::string_view command) {
  std::fprintf(stderr, "show-data: unknown command \"%.*s\"; %s", static_cast<int>(command.size()), command.data(),
               Usage);
  return command_line::UsageStatus;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int Build(int argc, char** argv) {
  std::filesystem::path folder = ".";
  if (argc == 4 && std::string_view(argv[2]) == "--out") {
    folder = argv[3];
  } else if (argc != 2) {
    std::fputs(Usage, stderr);
    return 2;
  }
  const auto start = std::chrono::steady_clock::now();
  try {
    const DataBlockSet blocks = BuildDataBlocks([](const std::string& job, int done, int total) {
      std::fprintf(stderr, "\rshow-data: making data.dt1 %2d/%d (%s)\033[K", done, total, job.c_str());
      std::fflush(stderr);
    });
    std::fputs("\rshow-data: making data.dt2\033[K", stderr);
    const std::vector<uint8_t> module = ComposeSongModule();
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    const std::vector<uint8_t> data = WriteDataFile(blocks);
    if (!WriteFile(folder / "data.dt1", data) || !WriteFile(folder / "data.dt2", module)) {
      std::fprintf(stderr, "\nshow-data: cannot write into %s\n", folder.string().c_str());
      return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(stderr, "\rshow-data: wrote %s/data.dt1 (%zu bytes) and data.dt2 (%zu bytes) in %.1f s\033[K\n",
                 folder.string().c_str(), data.size(), module.size(), seconds);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "\nshow-data: %s\n", failure.what());
    return 1;
  }
  return 0;
}

int Check(int argc, char** argv) {
  if (argc != 3) {
    std::fputs(Usage, stderr);
    return 2;
  }
  CheckReport report;
  try {
    report = CheckDataFolder(argv[2]);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "show-data: %s\n", failure.what());
    return 1;
  }
  for (const std::string& problem : report.problems) std::printf("%s\n", problem.c_str());
  if (!report.problems.empty()) return 1;
  std::printf("%s\n", report.summary.c_str());
  return 0;
}

int Unpack(int argc, char** argv) {
  if (argc != 4) {
    std::fputs(Usage, stderr);
    return 2;
  }
  try {
    const std::string failure = UnpackDataFile(argv[2], argv[3]);
    if (!failure.empty()) {
      std::fprintf(stderr, "show-data: %s\n", failure.c_str());
      return 1;
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "show-data: %s\n", failure.what());
    return 1;
  }
  return 0;
}

}  // namespace

int RunShowData(int argc, char** argv) {
  const std::string_view command = argc >= 2 ? argv[1] : "";
  if (command == "build") return Build(argc, argv);
  if (command == "check") return Check(argc, argv);
  if (command == "unpack") return Unpack(argc, argv);
  if (command == "syncs") return RunSyncsCommand(argc, argv);
  if (command == "--help" || command == "-h") {
    std::printf("%s%s%s%s", Usage, Help, command_line::CommonOptionLines().c_str(), ExitStatuses);
    return 0;
  }
  if (command == "--version") {
    std::printf("%s\n", command_line::VersionLine("show-data").c_str());
    return 0;
  }
  if (command.empty()) {
    std::fprintf(stderr, "show-data: no command given; %s", Usage);
    return command_line::UsageStatus;
  }
  return UnknownCommand(command);
}

}  // namespace content
