// ovrin360: the command-line host. Loads the plug-in module, opens a scene (or the built-in
// demo) and renders, reprojects, prints camera rays and lists plug-ins.
#include "cli_error.h"
#include "commands.h"
#include "option_checks.h"
#include "plugin_session.h"
#include "quoted.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <malloc.h>
#include <new>

namespace {

// The command's error line, kept to one line whatever it quotes: control characters (a newline
// in a file name or a library's message) are written as escapes.
void printError(const std::string& message) {
    const std::string escaped = host::Quoted(message);
    std::fprintf(stderr, "ovrin360: %s\n", escaped.substr(1, escaped.size() - 2).c_str());
}

} // namespace

int main(int argc, char** argv) {
    // Frame-sized buffers (a panorama, a frame, its file's rows) come and go with every frame of
    // a sequence. Taken from the heap and kept there when freed, instead of mapped fresh from the
    // system each time, the next frame reuses their pages rather than faulting in new zeroed
    // ones: a third less system time on a 2048 x 2048 sequence.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    CLI::App cli{"ovrin360: renders scenes through immersive lenses (dome, fisheye, panorama, "
                 "cylinder, cubemap), mono or stereo."};
    cli.require_subcommand(1);
    bool verbose = false;
    cli.add_flag("--verbose", verbose, "Show the plug-in's start-up report on the console");
    cli.fallthrough(); // --verbose may follow the command
    app::Commands commands(cli);
    if (const auto unknown = app::UnknownCommandIn(cli, argc, argv)) {
        printError(unknown->message);
        return unknown->exitCode;
    }
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        printError(e.what());
        return app::exitBadInput;
    }
    app::PluginSession::ShowStartLines(verbose);
    try {
        if (const auto failure = commands.Run()) {
            printError(failure->message);
            return failure->exitCode;
        }
    } catch (const std::bad_alloc&) {
        // The size asked for is not known here; the system's refusal is.
        std::fprintf(stderr, "ovrin360: out of memory: the system refused the memory the work "
                             "needed\n");
        return app::exitRenderFailed;
    } catch (const std::exception& e) {
        // A library that throws when the system refuses it memory or a thread (the image
        // library's thread pool, for one): the work failed, and says so in one line.
        printError(e.what());
        return app::exitRenderFailed;
    }
    return app::exitOk;
}
