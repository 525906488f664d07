// The subcommands of ovrin360: their options and what each runs.
#pragma once

#include "cli_error.h"
#include "document_render.h"

#include <memory>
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

struct PadOptions;

struct CommonOptions {
    std::string edition = "r18";
    int threads = 0;
    std::vector<std::string> sets;
};

// ovrin360 viewport: the editor view of the scene with its tags' drawing, written to output.
std::optional<CliError> ViewportCommand(const std::string& scene, const std::string& output,
                                        const std::string& size, const std::string& from,
                                        const std::string& to, const CommonOptions& common);
// `create PRESET [SCENE] -o OUT [--select PLACE]`: the preset's creation command on the scene.
std::optional<CliError> CreateCommand(const std::string& preset, const std::string& scene,
                                      const std::string& output, const std::string& select,
                                      const CommonOptions& common);
// `examples [NAME -o OUT]`: the plug-in's example scenes, or the one named opened and saved.
std::optional<CliError> ExamplesCommand(const std::string& name, const std::string& output,
                                        const CommonOptions& common);
// `manual`: the plug-in's manual command; prints the document it asked the system to open.
std::optional<CliError> ManualCommand(const CommonOptions& common);
// `plugins`: the loaded module and every registered object.
std::optional<CliError> PluginsCommand(const CommonOptions& common);

std::optional<CliError> RaysCommand(const std::string& scene, const std::string& preset,
                                    const std::string& size, const std::vector<std::string>& pixels,
                                    int pass, const CommonOptions& common);

// Fails when OUT cannot be written (an empty name, a folder's name, a folder that does not
// exist), before any work.
std::optional<CliError> CheckOutputFolder(const std::string& output);

// ovrin360 describe: where is "tag" or "vp".
std::optional<CliError> DescribeCommand(const std::string& scene, const std::string& where,
                                        bool asJson, const CommonOptions& common);
// ovrin360 press: key is "tag.KEY" or "vp.KEY"; the scene goes to output when the press changed
// it.
std::optional<CliError> PressCommand(const std::string& scene, const std::string& key,
                                     const std::string& output, const CommonOptions& common);

class Commands {
public:
    explicit Commands(CLI::App& cli);
    ~Commands();
    // Runs the chosen subcommand; the failure, if any.
    std::optional<CliError> Run();

private:
    std::optional<CliError> RunRender();
    std::optional<CliError> RunReproject();
    std::optional<CliError> RunRays();
    std::optional<CliError> RunViewport();
    std::optional<CliError> RunDescribe();
    std::optional<CliError> RunPress();
    std::optional<CliError> RenderWithOptions(BaseDocument* doc, host::RenderJob job,
                                              const std::string& label) const;

    CLI::App* render_ = nullptr;
    CLI::App* reproject_ = nullptr;
    CLI::App* create_ = nullptr;
    CLI::App* rays_ = nullptr;
    CLI::App* viewport_ = nullptr;
    CLI::App* plugins_ = nullptr;
    CLI::App* pad_ = nullptr;
    CLI::App* examples_ = nullptr;
    CLI::App* manual_ = nullptr;
    CLI::App* describe_ = nullptr;
    CLI::App* press_ = nullptr;

    CommonOptions common_;
    std::string scene_, output_, frames_, preset_, size_, image_, select_, example_;
    int frame_ = 0;
    bool frameGiven_ = false;
    bool skipExisting_ = false;
    int samples_ = 1;
    int pass_ = -1;
    std::vector<std::string> pixels_;
    std::string from_, to_;
    std::unique_ptr<PadOptions> padOptions_;
    std::vector<std::string> describeArgs_; // [SCENE] VIEW
    std::string key_;
    bool json_ = false, yes_ = false, no_ = false;
};

} // namespace app
