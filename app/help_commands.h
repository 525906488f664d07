// ovrin360 manual and ovrin360 examples: the plug-in's two help commands, run through the host's
// command registry as the application's menu would run them.
#pragma once

#include "cli_error.h"
#include "commands.h"

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

namespace app {

struct ExamplesOptions {
    std::string name, output;
};

CLI::App* AddManualCommand(CLI::App& cli, CommonOptions& common);
CLI::App* AddExamplesCommand(CLI::App& cli, ExamplesOptions& options, CommonOptions& common);

// Opens the manual with the desktop's viewer; without one, prints where the manual is.
std::optional<CliError> RunManualCommand(const CommonOptions& common);
// Lists the example sub-menu (menu id and file name), or opens the example named and saves it.
std::optional<CliError> RunExamplesCommand(const ExamplesOptions& options,
                                           const CommonOptions& common);

} // namespace app
