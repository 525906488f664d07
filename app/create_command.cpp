// ovrin360 create: runs a creation command of the plug-in on a scene, as the application's menu
// does, and saves the scene.
#include "commands.h"

#include "c4d_basedocument.h"
#include "option_values.h"
#include "plugin_session.h"
#include "preset_commands.h"
#include "quoted.h"
#include "scene/scene_file.h"
#include "scene_setup.h"

#include <cstdio>

namespace app {

std::optional<CliError> CreateCommand(const std::string& presetName, const std::string& scene,
                                      const std::string& output, const std::string& select,
                                      const CommonOptions& common) {
    const Preset* preset = FindPreset(presetName);
    if (!preset)
        return CliError{"unknown preset " + host::Quoted(presetName) + " (" + PresetNames() + ")"};
    if (auto bad = CheckOutputFolder(output))
        return bad;
    CliError error;
    auto session = PluginSession::Open(*ParseEdition(common.edition), error);
    if (!session)
        return error;
    DocumentPtr doc = LoadScene(scene, error);
    if (!doc)
        return error;
    // The command sets up the selected camera: the one --select names, else the file's own.
    if (!select.empty() && !SelectObject(doc.get(), select, error))
        return error;
    // The overrides and the save evaluate the document, as the application does after edits.
    if (!RunPresetCommand(doc.get(), *preset, error) ||
        !ApplyOverrides(doc.get(), common.sets, error))
        return error;
    std::string why;
    if (!host::SaveSceneFile(doc.get(), output, why))
        return CliError{why};
    std::fprintf(stderr, "wrote %s\n", output.c_str());
    return std::nullopt;
}

} // namespace app
