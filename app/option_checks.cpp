#include "option_checks.h"

#include "image_output.h"
#include "quoted.h"

#include <CLI/CLI.hpp>

#include <filesystem>

namespace app {

std::optional<CliError> CheckOutputName(const std::string& output) {
    namespace fs = std::filesystem;
    if (output.empty())
        return CliError{"-o \"\": the output file name is empty"};
    const std::string cannot = "cannot write " + host::Quoted(output) + ": ";
    std::error_code ec;
    if (fs::is_directory(output, ec) || output.back() == '/')
        return CliError{cannot + "it is a directory"};
    const fs::path folder = fs::path(output).parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return CliError{cannot + "the folder " + host::Quoted(folder.string()) + " does not exist"};
    return std::nullopt;
}

std::optional<CliError> CheckImageOutput(const std::string& output) {
    if (auto bad = CheckOutputName(output))
        return bad;
    // The image writer's own checks of the file type, on a one-pixel picture it is not asked to
    // finish: nothing is written.
    host::ImagePixels pixel;
    pixel.width = pixel.height = 1;
    pixel.rgba.assign(4, 0.0f);
    host::ImageFileWriter probe;
    std::string why;
    if (!probe.Open(output, pixel, host::ImageWriteOptions(), why))
        return CliError{why};
    return std::nullopt;
}

std::optional<CliError> UnknownCommandIn(const CLI::App& cli, int argc, const char* const* argv) {
    // The top level has flags only, so the first word without a dash is the command.
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word.empty() || word[0] == '-')
            continue;
        std::string names;
        for (const CLI::App* sub : cli.get_subcommands([](const CLI::App*) { return true; })) {
            if (sub->check_name(word))
                return std::nullopt;
            names += (names.empty() ? "" : ", ") + sub->get_name();
        }
        return CliError{"unknown command " + host::Quoted(word) + " (" + names + ")"};
    }
    return std::nullopt;
}

} // namespace app
