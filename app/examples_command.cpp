/*
 * Adds and runs the examples subcommand. It loads the plug-in, asks its examples command for its
 * sub-menu, and then either lists each entry's menu id and file name or runs the named entry and
 * saves the document it opens. The options are checked before the session opens: a name needs -o,
 * -o needs a name, and the output folder must exist. After the chosen entry runs, the active
 * document is saved and then all documents are closed, whether or not the save worked.
 */
#include "c4d_basedocument.h"
#include "help_commands.h"
#include "open_documents.h"
#include "ovrin/ovrin_plugin_ids.h"
#include "plugin_registry.h"
#include "plugin_session.h"
#include "scene/scene_file.h"

#include <cstdio>
#include <filesystem>

namespace app {

namespace {

// A sub-menu entry: the id that running the examples command with it selects, and its label
// without the icon marker.
struct Entry {
    Int32 id;
    std::string file;
};

// The sub-menu's entries as the examples command builds it, without the icon marker.
std::vector<Entry> menuEntries(CommandData& command) {
    BaseContainer submenu;
    command.GetSubContainer(GetActiveDocument(), submenu);
    std::vector<Entry> entries;
    // The entries sit in sub-container 0 of what the command fills in; when that is missing, the
    // list is empty.
    const BaseContainer* menu = submenu.GetContainerInstance(0);
    for (Int32 i = 0; menu && i < menu->GetCount(); ++i) {
        const Int32 id = menu->GetIndexId(i);
        if (id < 1000) // the title
            continue;
        std::string label = menu->GetString(id).GetStdString();
        // The last "&i" and everything after it are cut, so "dome.json&i…" becomes "dome.json".
        if (const size_t marker = label.rfind("&i"); marker != std::string::npos)
            label.erase(marker);
        entries.push_back({id, label});
    }
    return entries;
}

} // namespace

CLI::App* AddExamplesCommand(CLI::App& cli, ExamplesOptions& o, CommonOptions& common) {
    CLI::App* examples = cli.add_subcommand(
        "examples", "List the example scenes, or open one (NAME) and save it (-o OUT.json)");
    examples->add_option("name", o.name, "Example file name, with or without .json");
    examples->add_option("-o,--output", o.output, "Where to save the opened example");
    examples->add_option("--edition", common.edition, "Plug-in edition: r18 or r20")
        ->check(CLI::IsMember({"r18", "r20"}));
    return examples;
}

std::optional<CliError> RunExamplesCommand(const ExamplesOptions& o, const CommonOptions& common) {
    if (!o.name.empty() && o.output.empty())
        return CliError{"examples " + o.name + ": -o OUT.json says where to save it"};
    if (o.name.empty() && !o.output.empty())
        return CliError{"examples -o " + o.output + ": name the example to save"};
    if (!o.output.empty()) {
        // A bare file name has an empty parent, meaning the current folder, so it passes.
        const auto folder = std::filesystem::path(o.output).parent_path();
        if (!folder.empty() && !std::filesystem::is_directory(folder))
            return CliError{"cannot write \"" + o.output + "\": the folder \"" + folder.string() +
                            "\" does not exist"};
    }
    CliError error;
    auto session = PluginSession::Open(*ParseEdition(common.edition), error);
    if (!session)
        return error;
    const host::PluginEntry* plugin = host::FindPlugin(ID_OVRINEXAMPLES, host::PluginKind::Command);
    if (!plugin || !plugin->command)
        return CliError{"the plug-in has no examples command", exitRenderFailed};
    const std::vector<Entry> entries = menuEntries(*plugin->command);

    if (o.name.empty()) {
        for (const Entry& e : entries)
            std::printf("%d  %s\n", e.id, e.file.c_str());
        if (entries.empty())
            std::fprintf(stderr, "ovrin360: no examples in %s/Examples\n",
                         session->Folder().c_str());
        return std::nullopt;
    }
    const Entry* picked = nullptr;
    // The loop does not stop at a match, so when several entries match, the last one wins. A name
    // of "dome" matches "dome.json".
    for (const Entry& e : entries) {
        if (e.file == o.name || e.file == o.name + ".json")
            picked = &e;
    }
    if (!picked) {
        std::string names;
        for (const Entry& e : entries)
            names += (names.empty() ? "" : ", ") + e.file;
        return CliError{"no example \"" + o.name + "\" (examples: " + names + ")"};
    }
    // Running the command with the entry's id opens the example as the active document, which is
    // read just below.
    if (!host::RunCommand(ID_OVRINEXAMPLES, picked->id))
        return CliError{"the example \"" + picked->file + "\" could not be opened",
                        exitRenderFailed};
    BaseDocument* doc = GetActiveDocument();
    std::string why;
    const bool saved = doc && host::SaveSceneFile(doc, o.output, why);
    // Documents are closed before the save result is checked, so a failed save does not leave the
    // example open.
    host::CloseDocuments();
    if (!saved)
        return CliError{why.empty() ? "the example opened no document" : why};
    std::fprintf(stderr, "wrote %s\n", o.output.c_str());
    return std::nullopt;
}

} // namespace app
