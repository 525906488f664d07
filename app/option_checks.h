// Checks of option values that need the file system or the machine: the output file's name and
// folder, and the render thread count. Each answers the command's one error line.
#pragma once

#include "cli_error.h"

#include <optional>
#include <string>

// CLI11's classes, named only through pointers and references here; the files that build the
// command line include <CLI/CLI.hpp>, which is costly to compile.
namespace CLI {
class App;
class Option;
} // namespace CLI

namespace app {

// An output file name (-o) that can be written: not empty, not a folder, in a folder that
// exists.
std::optional<CliError> CheckOutputName(const std::string& output);
// The same for an image, whose file type (extension) must also be one the image writer knows.
std::optional<CliError> CheckImageOutput(const std::string& output);

// The first word of the command line that is not an option, when it names no command of cli:
// 'unknown command "paint" (render, reproject, ...)'.
std::optional<CliError> UnknownCommandIn(const CLI::App& cli, int argc, const char* const* argv);

} // namespace app
