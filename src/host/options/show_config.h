// The show's configuration file, $XDG_CONFIG_HOME/tideglass/show.conf (else
// ~/.config/tideglass/show.conf), beside the setup screen's kit.conf. It holds
// the window options as "key = value" lines (scaling, fullscreen, window,
// pace); "#" starts a comment. It is written, commented and with the
// defaults, on the first start; options on the command line win over it.
#pragma once

#include <string>
#include <vector>

#include "host/options/show_options.h"

namespace host {

// The file's path; empty when neither XDG_CONFIG_HOME nor HOME is set.
std::string ShowConfigPath();

// What the show writes on its first start.
extern const char* const DefaultShowConfig;

// Takes the file's lines into `options`. A line that cannot be used leaves
// its key at the default and adds one warning to `warnings` that names the
// file and the line ("<path>:<n>: ...; line ignored"). A missing file is
// no warning.
void ReadShowConfig(const std::string& path, ShowOptions& options, std::vector<std::string>& warnings);

// Writes DefaultShowConfig to `path` when no file is there, making its
// folder; false with `error` set when that fails.
bool WriteDefaultShowConfigIfMissing(const std::string& path, std::string& error);

}  // namespace host
