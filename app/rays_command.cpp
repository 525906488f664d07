// ovrin360 rays: the camera ray of each given pixel, one JSON object per line.
#include "commands.h"

#include "document_render.h"
#include "json_file.h"
#include "option_values.h"
#include "plugin_session.h"
#include "preset_commands.h"
#include "scene_setup.h"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace app {

// Pixels are parsed first, so a bad --pixel fails before the plug-in loads. Exactly one of a scene
// or a preset must be given: scene.empty() == presetName.empty() is true when both or neither are.
std::optional<CliError> RaysCommand(const std::string& scene, const std::string& presetName,
                                    const std::string& size, const std::vector<std::string>& pixels,
                                    int pass, const CommonOptions& common) {
    std::vector<std::pair<double, double>> positions;
    for (const std::string& p : pixels) {
        double x = 0, y = 0;
        if (auto bad = ParsePixel("--pixel", p, x, y))
            return bad;
        positions.emplace_back(x, y);
    }
    if (scene.empty() == presetName.empty())
        return CliError{"give either a scene or --preset NAME --size WxH"};
    if (!scene.empty() && !size.empty())
        return CliError{"--size " + host::Quoted(size) +
                        " is for --preset: a scene renders at its own size"};
    CliError error;
    auto session = PluginSession::Open(*ParseEdition(common.edition), error);
    if (!session)
        return error;
    DocumentPtr doc;
    if (!presetName.empty()) {
        const Preset* preset = FindPreset(presetName);
        if (!preset)
            return CliError{"unknown preset " + host::Quoted(presetName) + " (" + PresetNames() +
                            ")"};
        // The preset's own size is the default, and --size replaces both numbers; panorama gives
        // 2048x1024 unless --size 4096x2048 is given.
        int width = preset->width, height = preset->height;
        if (!size.empty()) {
            if (auto bad = ParseSize("--size", size, width, height))
                return bad;
        }
        // An empty image name leaves the document without an environment image, holding only the
        // camera the preset's command made.
        doc = ReprojectDocument("", *preset, width, height, error);
    } else {
        doc = LoadScene(scene, error);
    }
    // --set overrides apply to either source before rays are cast. A null doc returns the error
    // set by whichever loader failed.
    if (!doc || !ApplyOverrides(doc.get(), common.sets, error))
        return error;
    std::vector<host::CastRay> rays;
    std::string why;
    // Each cast ray carries its pass and pixel, so every output line can be matched to the --pixel
    // it came from.
    if (!host::CastDocumentRays(doc.get(), positions, pass, rays, why))
        return CliError{why};
    for (const host::CastRay& r : rays) {
        const nlohmann::ordered_json line = {{"pass", r.pass},
                                             {"x", r.x},
                                             {"y", r.y},
                                             {"origin", host::VectorToJson(r.origin)},
                                             {"direction", host::VectorToJson(r.direction)}};
        // dump with no indent keeps each object on one line, and ordered_json keeps the keys in
        // the order written above.
        std::printf("%s\n", line.dump().c_str());
    }
    return std::nullopt;
}

} // namespace app
