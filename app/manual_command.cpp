/*
 * Adds and runs the manual subcommand. The plug-in's manual command runs through the host, and the
 * request it makes to open a file is collected and checked. The first takeRequests empties the
 * queue so the second returns only this command's requests. The last request is reported on
 * standard error. Its path goes to standard output only when the desktop viewer could not open it.
 */
#include "c4d_general.h"
#include "document_opener.h"
#include "help_commands.h"
#include "ovrin/ovrin_plugin_ids.h"
#include "plugin_registry.h"
#include "plugin_session.h"

#include <cstdio>
#include <filesystem>

namespace app {

CLI::App* AddManualCommand(CLI::App& cli, CommonOptions& common) {
    CLI::App* manual = cli.add_subcommand(
        "manual", "Open the user manual (Manual.pdf); without a desktop, print where it is");
    manual->add_option("--edition", common.edition, "Plug-in edition: r18 or r20")
        ->check(CLI::IsMember({"r18", "r20"}));
    return manual;
}

std::optional<CliError> RunManualCommand(const CommonOptions& common) {
    CliError error;
    auto session = PluginSession::Open(*ParseEdition(common.edition), error);
    if (!session)
        return error;
    // The result is discarded: this only drops requests made earlier in the session.
    platform_opener::takeRequests();
    if (!host::RunCommand(ID_OVRINMANUAL))
        return CliError{"the plug-in has no manual command", exitRenderFailed};
    const auto requests = platform_opener::takeRequests();
    if (requests.empty())
        return CliError{"the manual command opened nothing", exitRenderFailed};
    // When the command made several requests, only the last is checked and reported.
    const platform_opener::Request& r = requests.back();
    if (!std::filesystem::is_regular_file(r.path))
        return CliError{"the manual \"" + r.path +
                            "\" is missing: it was not built (scripts/deps.sh installs lowdown "
                            "and groff, which typeset it)",
                        exitRenderFailed};
    if (r.opened) {
        std::fprintf(stderr, "opened %s\n", r.path.c_str());
    } else {
        std::fprintf(stderr, "ovrin360: could not open the manual: %s; it is here:\n",
                     r.why.c_str());
        std::printf("%s\n", r.path.c_str());
    }
    return std::nullopt;
}

} // namespace app
