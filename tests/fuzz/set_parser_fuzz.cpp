// --set values: each line "where.KEY=VALUE" (where: tag, vp or render) is written into a demo
// document through the same conversion the command line uses, as a person's edit; any text is
// either taken or refused with one error line.
#include "fuzz_host.h"

#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "c4d_console.h"
#include "c4d_renderdata.h"
#include "scene/scene_file.h"
#include "scene/scene_params.h"

#include <sstream>

namespace {

// The demo scene has one 16 × 16 render setting carrying the render effect and a camera carrying
// the tag, set to the dome projection. Each of the three places an input line can name therefore
// has a node to write into.
const char* const sceneJson = R"({"format": "ovrin360-scene", "version": 1,
  "shaders": [{"type": "color"}],
  "render": [{"name": "R", "active": true,
    "parameters": {"RENDERDATA_WIDTH": 16, "RENDERDATA_HEIGHT": 16},
    "videoPosts": [{"type": "Ovrin360Cam", "parameters": {}}]}],
  "objects": [{"type": "camera", "name": "Cam", "tags": [{"type": "OvrinTag",
    "parameters": {"OVRINTAG_PROJECTION": "OVRINTAG_PROJECTION_DOME"}}]}]})";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartHost();
    host::ConsoleCapture quiet;
    std::string error;
    // The fixed scene has to load every time. If it does not, the host itself is broken, so the
    // run traps rather than treating it as a finding.
    BaseDocument* doc = host::ReadScene(sceneJson, "fuzz scene", "", error);
    if (!doc)
        __builtin_trap();
    // The document stays active while the edits run and is made inactive again before it is freed
    // at the end.
    SetActiveDocument(doc);
    RenderData* rd = doc->GetActiveRenderData();
    // nodes[i] goes with places[i]: the camera's first tag, the first video post of the active
    // render settings, and those render settings.
    BaseList2D* nodes[] = {doc->GetFirstObject()->GetFirstTag(), rd->GetFirstVideoPost(), rd};
    const char* const places[] = {"tag.", "vp.", "render."};
    std::istringstream lines(fuzz::Text(data, size));
    for (std::string line; std::getline(lines, line);) {
        // Lines without '=' are skipped. None of the prefixes contains '=', so whenever a prefix
        // matches, eq lies at or past its end and eq − place.size() cannot wrap.
        const size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        for (int i = 0; i < 3; ++i) {
            const std::string place = places[i];
            if (line.compare(0, place.size(), place) != 0)
                continue;
            // For example, "tag.OVRINTAG_PROJECTION=X" gives key "OVRINTAG_PROJECTION" (the 19
            // characters after the 4-character prefix) and the value "X".
            const std::string key = line.substr(place.size(), eq - place.size());
            // Refusing a value is allowed. Only a refusal with an empty error, or one spread over
            // several lines, traps.
            if (!host::SetParameterFromText(nodes[i], key, line.substr(eq + 1),
                                            {".", true, nullptr}, error) &&
                (error.empty() || error.find('\n') != std::string::npos))
                __builtin_trap();
        }
    }
    // The edited document is written out so the writer sees every value that was accepted. The
    // written text is not checked.
    std::string text;
    host::WriteScene(doc, text, error);
    SetActiveDocument(nullptr);
    BaseDocument::Free(doc);
    return 0;
}
