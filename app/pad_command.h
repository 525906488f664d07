// ovrin360 pad: the XY pad of the render camera's Ovrin tag, as the attribute view shows it.
// Mouse gestures in the pad's own pixels pick the stereo preview direction; the changed scene
// and a picture of the pad can be saved.
#pragma once

#include "cli_error.h"
#include "commands.h"

#include <optional>
#include <string>
#include <vector>

// CLI11's classes, named only through pointers and references here; the files that build the
// command line include <CLI/CLI.hpp>, which is costly to compile.
namespace CLI {
class App;
class Option;
} // namespace CLI

namespace app {

struct PadOptions {
    std::string scene, output, image;
    std::vector<std::string> clicks, drags;
    int doubleClicks = 0;
    CLI::Option* click = nullptr;
    CLI::Option* drag = nullptr;
    CLI::Option* doubleClick = nullptr;
};

// Adds the subcommand "pad" to cli, filling options.
CLI::App* AddPadCommand(CLI::App& cli, PadOptions& options, CommonOptions& common);
// Runs it; the gestures in the order the command line gives them.
std::optional<CliError> RunPadCommand(const CLI::App& pad, const PadOptions& options,
                                      const CommonOptions& common);

} // namespace app
