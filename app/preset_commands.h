// The six lens presets by their command-line names: the plug-in's creation command that sets a
// camera up for each, and the output size that suits its lens.
#pragma once

#include "cli_error.h"
#include "ge_types.h"

#include <string>
#include <vector>

class BaseDocument;

namespace app {

struct Preset {
    const char* name;  // as the command line spells it
    Int32 commandId;   // the creation command's plug-in id
    int width, height; // default output size
};

// Every preset, in the order the command line lists them.
const std::vector<Preset>& Presets();
const Preset* FindPreset(const std::string& name);
// "fulldome, fisheye, ..." for error messages.
std::string PresetNames();

// Runs preset's creation command, as registered by the loaded plug-in, on doc as the
// application's menu does: doc is the active document while it runs, and the command sets up
// doc's active camera or a new first camera. False with error when the plug-in has no such
// command or the command fails.
bool RunPresetCommand(BaseDocument* doc, const Preset& preset, CliError& error);

} // namespace app
