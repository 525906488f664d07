// Documents for the commands: a scene file or the built-in demo, the --set overrides, and a
// document built around an equirectangular image for reprojection.
#pragma once

#include "cli_error.h"
#include "preset_commands.h"

#include <memory>
#include <string>
#include <vector>

class BaseDocument;
class BaseList2D;

namespace app {

struct DocumentDeleter {
    void operator()(BaseDocument* doc) const;
};
using DocumentPtr = std::unique_ptr<BaseDocument, DocumentDeleter>;

// The scene file at path, or the built-in demo scene when path is empty; it becomes the active
// document.
DocumentPtr LoadScene(const std::string& path, CliError& error);

// The node parameters named "where.KEY" live in: where is tag (the Ovrin tag of
// host::RenderCamera), vp (the render effect in the active render settings) or render (the
// active render settings). Null with error naming what the scene lacks or the unknown place.
BaseList2D* FindParameterNode(BaseDocument* doc, const std::string& where, std::string& error);

// Applies "where.KEY=VALUE" overrides: where is tag (the Ovrin tag of host::RenderCamera), vp
// (the render effect in the active render settings) or render (the active render settings); KEY
// a parameter symbol or number; VALUE as host::SetParameterFromText reads it (a link names its
// target by scene path, a relative file name is taken from the current folder). Then the
// document is evaluated, as after any edit.
bool ApplyOverrides(BaseDocument* doc, const std::vector<std::string>& sets, CliError& error);

// A document that looks at the equirectangular image (an empty path: the procedural sky) from
// the centre through a new camera set up by preset's creation command, rendering width × height.
DocumentPtr ReprojectDocument(const std::string& image, const Preset& preset, int width, int height,
                              CliError& error);

// Makes the object at place (a scene path such as "objects[2]") doc's active object; false with
// error naming the place when doc has no object there.
bool SelectObject(BaseDocument* doc, const std::string& place, CliError& error);

} // namespace app
