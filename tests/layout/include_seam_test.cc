// The folders' include graph, read from the sources: the show's side names
// none of the C libraries the hosts wrap, a wrapper of such a library stays
// inside its folder, every folder includes only the layers below it, and the
// show's code outside the platform includes of it only pc.h. A folder's rooms
// (host/window/, content/art/, ...) belong to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/case_names.h"

namespace {

// Source text by path below src/ ("kit/sdl_audio.h").
using SourceTree = std::map<std::string, std::string>;

// Top down, as in README's layout table: a folder may include itself and the
// folders after it, never one before it.
const std::vector<std::string> Layers = {"apps",   "host",    "content", "show",     "effects", "engine3d",
                                         "raster", "display", "kit",     "platform", "image",   "common"};

// The show's code, written as for the PC.
const std::set<std::string> ShowSide = {"show", "display", "engine3d", "raster", "effects", "platform", "common"};

// The views point at string literals, which live as long as the program.
struct WrappedLibrary {
  const char* name;
  std::vector<std::string_view> headers;  // names inside <...>; a trailing '*' matches any rest
};

// The checks take their libraries from this table alone, so wrapping another library needs only a
// new row. The name is what appears in the breach lines.
const std::vector<WrappedLibrary> WrappedLibraries = {
    {"SDL", {"SDL*", "SDL2/*"}},
    {"libxmp", {"xmp.h"}},
    {"ncurses", {"curses.h", "ncurses*", "term.h"}},
    {"libpng", {"png.h", "pngconf.h", "libpng*"}},
    {"libdeflate", {"libdeflate.h"}},
    {"X11", {"X11/*"}},
    {"FFmpeg", {"libavcodec/*", "libavformat/*", "libavutil/*", "libswscale/*", "libswresample/*"}},
    {"FreeType", {"ft2build.h", "freetype*"}},
    {"libopenmpt", {"libopenmpt/*"}},
};

// Only a star at the very end is special. "libpng*" matches any header that begins with "libpng",
// while "png.h" matches nothing but itself; case counts.
bool HeaderMatches(std::string_view header, std::string_view pattern) {
  if (pattern.ends_with('*')) return header.starts_with(pattern.substr(0, pattern.size() - 1));
  return header == pattern;
}

// The opening character decides how the header is used later: a quoted one is taken as a path in
// the source tree, and only one in angle brackets is compared with the library table.
struct Include {
  char opening;  // '<' or '"'
  std::string header;
};

// The #include lines of a source text, in order.
std::vector<Include> IncludesOf(const std::string& text) {
  // Works line by line without preprocessing, so an include under an #if counts whichever way the
  // condition goes, while a line that begins with // is passed over.
  std::vector<Include> includes;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    // A view into the current line, cut shorter from the front as parts are recognised. It dies
    // with the line, which is why the header is copied into a std::string below.
    std::string_view rest(line);
    // On a line with nothing but blanks find_first_not_of returns npos. The min turns that into
    // the remaining length, since remove_prefix must not go past the end.
    const auto skipSpace = [&rest] { rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size())); };
    skipSpace();
    if (!rest.starts_with('#')) continue;
    rest.remove_prefix(1);
    // Blanks may stand between the # and the word, as in "# include <SDL2/SDL_video.h>".
    skipSpace();
    if (!rest.starts_with("include")) continue;
    rest.remove_prefix(7);
    skipSpace();
    // Leaves out an include whose name comes from a macro, and one with nothing after the word.
    if (rest.empty() || (rest[0] != '<' && rest[0] != '"')) continue;
    const char closing = rest[0] == '<' ? '>' : '"';
    // The search starts at 1 because for a quoted name the opening and closing characters are the
    // same. With <SDL.h> the end is at 6 and the five characters from 1 on are the header; text
    // after the closing character is ignored, and a line without one gives no include.
    const size_t end = rest.find(closing, 1);
    if (end != std::string_view::npos) includes.push_back({rest[0], std::string(rest.substr(1, end - 1))});
  }
  return includes;
}

// Order and repeats are kept, so a file that includes the same header twice can give two breach
// lines.
std::vector<std::string> QuotedIncludes(const std::string& text) {
  std::vector<std::string> quoted;
  for (const Include& include : IncludesOf(text)) {
    if (include.opening == '"') quoted.push_back(include.header);
  }
  return quoted;
}

// The set holds library names, not headers: a file with both png.h and pngconf.h names libpng
// once.
std::set<std::string> LibrariesNamedIn(const std::string& text) {
  std::set<std::string> named;
  for (const Include& include : IncludesOf(text)) {
    if (include.opening != '<') continue;
    for (const WrappedLibrary& library : WrappedLibraries) {
      for (std::string_view pattern : library.headers) {
        if (HeaderMatches(include.header, pattern)) named.insert(library.name);
      }
    }
  }
  return named;
}

// Only the part before the first slash counts, so host/window/a.cc and host/video/b.h share the
// folder host. A path without a slash is returned whole, because substr then gets npos as its
// length.
std::string FolderOf(const std::string& path) { return path.substr(0, path.find('/')); }

// The libraries a file names itself or through the headers of the tree it includes.
std::set<std::string> LibrariesReachedFrom(const SourceTree& tree, const std::string& path,
                                           std::set<std::string>& visited) {
  std::set<std::string> reached;
  const auto file = tree.find(path);
  // Ends the walk at headers that are not in the tree and at files already seen. The latter keeps
  // include cycles from recursing forever; nothing is lost, as the first visit adds that file's
  // libraries to the same overall result.
  if (file == tree.end() || !visited.insert(path).second) return reached;
  reached = LibrariesNamedIn(file->second);
  for (const std::string& included : QuotedIncludes(file->second)) {
    reached.merge(LibrariesReachedFrom(tree, included, visited));
  }
  return reached;
}

// Each question starts with an empty visited set. Sharing one between questions would make a
// header seen for an earlier file look as if it reached nothing.
std::set<std::string> LibrariesReachedFrom(const SourceTree& tree, const std::string& path) {
  std::set<std::string> visited;
  return LibrariesReachedFrom(tree, path, visited);
}

std::string Joined(const std::set<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// One line per breach of the seam, empty when there is none.
std::vector<std::string> SeamBreaches(const SourceTree& tree) {
  std::vector<std::string> breaches;
  // Two rules are checked for each file. When show/a.cc includes kit/player.h and that names
  // xmp.h, both are broken and two lines come out: the show reaches libxmp, and it includes
  // another folder's wrapper. The same include from host/ gives only the second.
  for (const auto& [path, text] : tree) {
    const std::string folder = FolderOf(path);
    if (ShowSide.contains(folder)) {
      const std::set<std::string> reached = LibrariesReachedFrom(tree, path);
      if (!reached.empty()) breaches.push_back(path + " reaches " + Joined(reached));
    }
    for (const std::string& included : QuotedIncludes(text)) {
      // A folder may use its own wrappers, so only includes that cross a folder border are
      // followed. The breach is put down to the file that crosses it, even when the library is
      // named several headers further on.
      if (FolderOf(included) == folder) continue;
      const std::set<std::string> reached = LibrariesReachedFrom(tree, included);
      if (!reached.empty()) breaches.push_back(path + " includes " + included + ", a wrapper of " + Joined(reached));
    }
  }
  return breaches;
}

// One line per include that goes up the layers or into a folder not listed.
std::vector<std::string> LayerBreaches(const SourceTree& tree) {
  // A smaller number means a higher layer. For a folder that is not in the list, find returns the
  // end, so the result equals the list's size.
  const auto layerOf = [](const std::string& folder) {
    return std::find(Layers.begin(), Layers.end(), folder) - Layers.begin();
  };
  const auto unlisted = static_cast<std::ptrdiff_t>(Layers.size());
  std::vector<std::string> breaches;
  for (const auto& [path, text] : tree) {
    const auto from = layerOf(FolderOf(path));
    // Without a place in the order there is nothing to compare, so the file gets this one line and
    // its includes are not looked at.
    if (from == unlisted) {
      breaches.push_back(path + " lies in a folder that is not a layer");
      continue;
    }
    for (const std::string& included : QuotedIncludes(text)) {
      if (!tree.contains(included)) continue;  // not a file of the tree
      const auto to = layerOf(FolderOf(included));
      // Equal layers are allowed, which covers a folder's own files. raster is 6 and engine3d 5,
      // so raster including engine3d is a breach. An unlisted folder has the highest number and
      // passes here, but the included file is in the tree and gets its own line when the loop
      // comes to it.
      if (to < from) breaches.push_back(path + " includes " + included + " from a layer above");
    }
  }
  return breaches;
}

// One line per include of a platform header other than pc.h from the show's
// code outside the platform: the show drives the machine only through pc.h.
std::vector<std::string> PlatformHeaderBreaches(const SourceTree& tree) {
  std::vector<std::string> breaches;
  for (const auto& [path, text] : tree) {
    const std::string folder = FolderOf(path);
    // The platform's own files may use all its headers, and folders off the show's side, such as
    // host and kit, are not held to this rule.
    if (!ShowSide.contains(folder) || folder == "platform") continue;
    for (const std::string& included : QuotedIncludes(text)) {
      // Judges by the path as written in the file itself. Headers reached through another header
      // are not followed, and the platform header need not be in the tree.
      if (FolderOf(included) == "platform" && included != "platform/pc.h") {
        breaches.push_back(path + " includes " + included);
      }
    }
  }
  return breaches;
}

// Walks root with all its subfolders and keys each source by its path relative to base. Those keys
// must look exactly like the text between the quotes of an include, or the lookups in the tree
// would miss; generic_string gives them forward slashes on every system.
void AddFolder(SourceTree& tree, const std::filesystem::path& root, const std::filesystem::path& base) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cc")) continue;
    std::ifstream in(entry.path());
    tree[std::filesystem::relative(entry.path(), base).generic_string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
}

// src/ and apps/ of the checkout this program was built from; apps/ files
// are keyed "apps/...".
SourceTree ProjectSources() {
  const std::filesystem::path root(SHOW_SOURCE_DIR);
  SourceTree tree;
  // Includes are written relative to src/, so src/ itself is left out of the keys. For apps/ the
  // base is the checkout, which keeps "apps" as the first part of the path and so makes it the
  // folder that Layers puts on top.
  AddFolder(tree, root / "src", root / "src");
  AddFolder(tree, root / "apps", root);
  return tree;
}

// Comparing this text with "" makes a failed test print the breaches themselves instead of a
// count.
std::string Listed(const std::vector<std::string>& lines) {
  std::string listed;
  for (const std::string& line : lines) listed += line + "\n";
  return listed;
}

// The trees are invented and hold just enough text for one situation. The two numbers count breach
// lines, not faulty files, so a single include can account for 2.
struct TreeCase {
  const char* name;
  SourceTree tree;
  size_t seamBreaches;
  size_t layerBreaches;
};

// GoogleTest prints a parameter through this operator; the name alone says which case failed.
std::ostream& operator<<(std::ostream& out, const TreeCase& c) { return out << c.name; }

class IncludeCheckTest : public testing::TestWithParam<TreeCase> {};

// Both checks run on every tree, so each case also shows that the other rule stays quiet: an
// include that goes up a layer, for instance, must not count as a breach of the seam.
TEST_P(IncludeCheckTest, FindsEveryBreachInASmallTree) {
  EXPECT_EQ(SeamBreaches(GetParam().tree).size(), GetParam().seamBreaches) << Listed(SeamBreaches(GetParam().tree));
  EXPECT_EQ(LayerBreaches(GetParam().tree).size(), GetParam().layerBreaches) << Listed(LayerBreaches(GetParam().tree));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Trees, IncludeCheckTest,
    testing::Values(
        TreeCase{"ShowIncludesKitApi",
                 {{"show/a.cc", "#include \"kit/kit.h\"\n#include <vector>"}, {"kit/kit.h", "#include <cstdint>"}},
                 0, 0},
        TreeCase{"ShowNamesSdl", {{"show/a.cc", "#include <SDL.h>"}}, 1, 0},
        TreeCase{"DisplayNamesSdlByItsFolder", {{"display/a.h", "# include <SDL2/SDL_video.h>"}}, 1, 0},
        TreeCase{"EffectsNamesPng", {{"effects/a.cc", "#include <png.h>"}}, 1, 0},
        TreeCase{"ShowReachesXmpThroughKit",
                 {{"show/a.cc", "#include \"kit/player.h\""}, {"kit/player.h", "#include <xmp.h>"}}, 2, 0},
        TreeCase{"HostIncludesKitsSdlWrapper",
                 {{"host/a.cc", "#include \"kit/audio.h\""}, {"kit/audio.h", "#include \"kit/deeper.h\""},
                  {"kit/deeper.h", "#include <SDL.h>"}},
                 1, 0},
        TreeCase{"KitUsesItsOwnWrapper",
                 {{"kit/a.cc", "#include \"kit/audio.h\""}, {"kit/audio.h", "#include <SDL.h>"}}, 0, 0},
        TreeCase{"ContentUsesFreetypeAndOpenmptItself",
                 {{"content/a.cc", "#include <ft2build.h>\n#include <libopenmpt/libopenmpt.h>"}}, 0, 0},
        TreeCase{"IncludeCyclesEnd",
                 {{"kit/a.h", "#include \"kit/b.h\""}, {"kit/b.h", "#include \"kit/a.h\"\n#include <curses.h>"},
                  {"show/c.cc", "#include \"kit/a.h\""}},
                 2, 0},
        TreeCase{"RasterIncludesEngine",
                 {{"raster/a.cc", "#include \"engine3d/b.h\""}, {"engine3d/b.h", ""}}, 0, 1},
        TreeCase{"ContentIncludesHost", {{"content/a.cc", "#include \"host/b.h\""}, {"host/b.h", ""}}, 0, 1},
        TreeCase{"RoomsUseTheirFoldersWrapper",
                 {{"host/window/a.cc", "#include \"host/video/b.h\""}, {"host/video/b.h", "#include <libavcodec/avcodec.h>"}},
                 0, 0},
        TreeCase{"RoomReachesKitsSdlWrapper",
                 {{"host/window/a.cc", "#include \"kit/audio.h\""}, {"kit/audio.h", "#include <SDL.h>"}}, 1, 0},
        TreeCase{"RoomOfContentIncludesRoomOfHost",
                 {{"content/art/a.cc", "#include \"host/options/b.h\""}, {"host/options/b.h", ""}}, 0, 1},
        TreeCase{"UnlistedFolder", {{"extra/a.cc", "#include \"common/b.h\""}, {"common/b.h", ""}}, 0, 1}),
    CaseName());
// clang-format on

struct PlatformCase {
  // Kept apart from TreeCase because these trees are judged by the platform rule alone.
  const char* name;
  SourceTree tree;
  size_t breaches;
};

std::ostream& operator<<(std::ostream& out, const PlatformCase& c) { return out << c.name; }

class PlatformHeaderCheckTest : public testing::TestWithParam<PlatformCase> {};

// The trees contain the including file only, as this check never opens the header. In the clock
// case pc.h passes and clock.h counts, which gives 1.
TEST_P(PlatformHeaderCheckTest, FindsEveryPlatformHeaderBesidesPcInTheShowsCode) {
  EXPECT_EQ(PlatformHeaderBreaches(GetParam().tree).size(), GetParam().breaches)
      << Listed(PlatformHeaderBreaches(GetParam().tree));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Trees, PlatformHeaderCheckTest,
    testing::Values(PlatformCase{"ShowIncludesPc", {{"show/a.cc", "#include \"platform/pc.h\""}}, 0},
                    PlatformCase{"DisplayIncludesMachine", {{"display/a.h", "#include \"platform/machine.h\""}}, 1},
                    PlatformCase{"EffectsIncludesAClock",
                                 {{"effects/a.cc", "#include \"platform/pc.h\"\n#include \"platform/clock.h\""}},
                                 1},
                    PlatformCase{"PlatformIncludesItsOwn", {{"platform/a.cc", "#include \"platform/machine.h\""}}, 0},
                    PlatformCase{"HostIncludesMachine", {{"host/a.cc", "#include \"platform/machine.h\""}}, 0}),
    CaseName());
// clang-format on

TEST(ProjectIncludesTest, TheShowsSideReachesNoWrappedLibrary) {
  const SourceTree tree = ProjectSources();
  // An empty tree has no breaches, so a wrong source folder would let the test pass without
  // checking anything. Finding a file known to be there rules that out, and ASSERT stops before
  // the empty comparison.
  ASSERT_TRUE(tree.contains("show/entry.cc")) << SHOW_SOURCE_DIR << " holds no show";
  EXPECT_EQ(Listed(SeamBreaches(tree)), "");
}

TEST(ProjectIncludesTest, EveryFolderIncludesOnlyTheLayersBelowIt) {
  // Reads the sources from disk when the test runs, so a changed include is judged without this
  // program being built again.
  const SourceTree tree = ProjectSources();
  ASSERT_TRUE(tree.contains("show/entry.cc")) << SHOW_SOURCE_DIR << " holds no show";
  EXPECT_EQ(Listed(LayerBreaches(tree)), "");
}

TEST(ProjectIncludesTest, TheShowsCodeUsesOnlyPcOfThePlatform) {
  const SourceTree tree = ProjectSources();
  ASSERT_TRUE(tree.contains("show/entry.cc")) << SHOW_SOURCE_DIR << " holds no show";
  // Looks at direct includes only; whether the show's side gets to a wrapped library by way of
  // other headers is for the seam test to find.
  EXPECT_EQ(Listed(PlatformHeaderBreaches(tree)), "");
}

}  // namespace
