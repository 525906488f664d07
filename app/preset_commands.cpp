/*
 * Holds the fixed table of lens presets, a name lookup over it, and a runner that executes a
 * preset's creation command on a given document. The table is a function-local static, built on
 * first use, so the pointers FindPreset returns stay valid for the rest of the program.
 * RunPresetCommand checks that the command is registered before it touches the active document.
 */
#include "preset_commands.h"

#include "c4d_basedocument.h"
#include "ovrin/ovrin_plugin_ids.h"
#include "plugin_registry.h"

namespace app {

const std::vector<Preset>& Presets() {
    static const std::vector<Preset> presets = {
        {"fulldome", ID_OVRINCREATE_FULLDOME, 1024, 1024},
        {"fisheye", ID_OVRINCREATE_FISHEYE, 1024, 1024},
        {"little-planet", ID_OVRINCREATE_LITTLEPLANET, 1024, 1024},
        {"panorama", ID_OVRINCREATE_PANORAMA, 2048, 1024},
        {"cylindrical", ID_OVRINCREATE_CYLINDRICAL, 2048, 512},
        {"cubemap", ID_OVRINCREATE_CUBEMAP, 1536, 1152},
    };
    return presets;
}

const Preset* FindPreset(const std::string& name) {
    // A linear search with exact comparison, so "Fisheye" matches nothing and the result is null.
    for (const Preset& p : Presets())
        if (name == p.name)
            return &p;
    return nullptr;
}

std::string PresetNames() {
    std::string names;
    for (const Preset& p : Presets())
        names += (names.empty() ? "" : ", ") + std::string(p.name);
    return names;
}

bool RunPresetCommand(BaseDocument* doc, const Preset& preset, CliError& error) {
    const std::string command = std::string("the ") + preset.name + " command (plug-in id " +
                                std::to_string(preset.commandId) + ")";
    if (!host::FindPlugin(preset.commandId, host::PluginKind::Command)) {
        error = {"the plug-in did not register " + command, exitRenderFailed};
        return false;
    }
    // The command acts on the active document, so doc is made active for the call, and the
    // previous document is restored afterwards whether or not the command succeeded.
    BaseDocument* previous = GetActiveDocument();
    SetActiveDocument(doc);
    const bool ok = host::RunCommand(preset.commandId);
    SetActiveDocument(previous);
    if (!ok)
        error = {command + " failed", exitRenderFailed};
    return ok;
}

} // namespace app
