// ovrin360 examples and manual: the plug-in's two help commands, run as the application's menu
// runs them.
#include "commands.h"

#include "c4d_basedocument.h"
#include "document_list.h"
#include "document_opener.h"
#include "ovrin/ovrin_plugin_ids.h"
#include "plugin_registry.h"
#include "plugin_session.h"
#include "quoted.h"
#include "scene/scene_file.h"

#include <cstdio>
#include <filesystem>
#include <map>

namespace app {

namespace {

// The plug-in's command id, or an error naming it when the module did not register it.
CommandData* helpCommand(Int32 id, const char* what, CliError& error) {
    // Sets error when the plug-in or its command is missing. In both cases the result is null:
    // directly when e is missing, and through get() of an empty pointer when the entry has no
    // command.
    const host::PluginEntry* e = host::FindPlugin(id, host::PluginKind::Command);
    if (!e || !e->command)
        error = {std::string("the plug-in did not register the ") + what + " command (plug-in id " +
                     std::to_string(id) + ")",
                 exitRenderFailed};
    return e ? e->command.get() : nullptr;
}

// The examples sub-menu's entries: menu id → label without the icon marker.
std::map<Int32, std::string> exampleEntries(CommandData* command) {
    BaseContainer submenu;
    command->GetSubContainer(GetActiveDocument(), submenu);
    // The copy of sub-container 0 is empty when the command supplies none, so no entries are
    // listed.
    const BaseContainer menu = submenu.GetContainer(0);
    // The map orders entries by menu id, so both the listing and the error's list of names come
    // out in id order.
    std::map<Int32, std::string> entries;
    for (Int32 i = 0; i < menu.GetCount(); ++i) {
        const Int32 id = menu.GetIndexId(i);
        if (id < 1000)
            continue; // the title
        std::string label = menu.GetString(id).GetStdString();
        // Everything from the first "&i" on is dropped. Without one, find gives npos and substr
        // keeps the whole label.
        label = label.substr(0, label.find("&i"));
        entries[id] = label;
    }
    return entries;
}

} // namespace

std::optional<CliError> ExamplesCommand(const std::string& name, const std::string& output,
                                        const CommonOptions& common) {
    // This usage error is caught before the session opens, so it costs no plug-in load.
    if (name.empty() && !output.empty())
        return CliError{"examples: -o " + host::Quoted(output) +
                        " needs the NAME of the example to save"};
    CliError error;
    auto session = PluginSession::Open(*ParseEdition(common.edition), error);
    if (!session)
        return error;
    CommandData* command = helpCommand(ID_OVRINEXAMPLES, "examples", error);
    if (!command)
        return error;
    const std::map<Int32, std::string> entries = exampleEntries(command);
    if (name.empty()) {
        for (const auto& [id, label] : entries)
            std::printf("%d  %s\n", id, label.c_str());
        return std::nullopt;
    }
    // Only reached with a name: opening an example is pointless unless it is saved somewhere.
    if (output.empty())
        return CliError{"examples " + host::Quoted(name) +
                        ": give -o OUT to save the opened example"};
    if (auto bad = CheckOutputFolder(output))
        return bad;
    std::string names;
    for (const auto& [id, label] : entries) {
        // A name matches its label as given or with .json added. Labels passed over are collected
        // for the error message, which lists them when nothing matches.
        if (label != name && label != name + ".json") {
            names += (names.empty() ? "" : ", ") + label;
            continue;
        }
        // Picking the entry opens the example as the active document.
        if (!command->ExecuteSubID(GetActiveDocument(), id))
            return CliError{"the example " + host::Quoted(name) + " could not be opened",
                            exitRenderFailed};
        std::string why;
        // Saves whatever document is active once the command has run.
        if (!host::SaveSceneFile(GetActiveDocument(), output, why))
            return CliError{why};
        std::fprintf(stderr, "wrote %s\n", output.c_str());
        return std::nullopt;
    }
    // With no entries at all, the list reads "none".
    return CliError{"unknown example " + host::Quoted(name) + " (" +
                    (names.empty() ? "none" : names) + ")"};
}

std::optional<CliError> ManualCommand(const CommonOptions& common) {
    CliError error;
    auto session = PluginSession::Open(*ParseEdition(common.edition), error);
    if (!session)
        return error;
    CommandData* command = helpCommand(ID_OVRINMANUAL, "manual", error);
    if (!command)
        return error;
    // Clears earlier open requests so the loop below sees only the ones this command makes.
    platform_probe::clearOpenedDocuments();
    command->Execute(GetActiveDocument());
    // The first request whose file is missing ends the command with an error, even after earlier
    // requests were reported.
    for (const platform_probe::OpenRequest& r : platform_probe::openRequests()) {
        if (!std::filesystem::is_regular_file(r.path))
            return CliError{"the manual \"" + r.path +
                                "\" is missing: it was not built (scripts/deps.sh installs "
                                "lowdown and groff, which typeset it)",
                            exitRenderFailed};
        // Where the desktop's viewer could not show it, the path is the answer.
        if (r.opened)
            std::fprintf(stderr, "opened %s\n", r.path.c_str());
        else
            std::fprintf(stderr, "ovrin360: could not open the manual: %s; it is here:\n",
                         r.why.c_str());
        // The path goes to standard output whether or not the viewer opened it, so scripts can
        // capture it while the messages stay on standard error.
        std::printf("%s\n", r.path.c_str());
    }
    return std::nullopt;
}

} // namespace app
