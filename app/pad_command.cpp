/*
 * Implements the pad command. It registers the options and turns --click, --drag and
 * --double-click into Gesture records in the order CLI11 parsed them. It then loads the plug-in
 * and the scene, finds the render camera's Ovrin tag and opens that tag's XY pad widget. Each
 * gesture is replayed on the widget, the document is evaluated again, and the tag's stored pad
 * vector and preview angles are printed. Finally the picture and the scene are written when asked
 * for.
 */
#include "pad_command.h"

#include "OvrinTag/otag_ids.h"
#include "c4d_basedocument.h"
#include "c4d_baseobject.h"
#include "c4d_basetag.h"
#include "document_scene.h"
#include "image_output.h"
#include "option_checks.h"
#include "option_values.h"
#include "ovrin/ovrin_plugin_ids.h"
#include "parameter_gui.h"
#include "plugin_session.h"
#include "quoted.h"
#include "scene/scene_file.h"
#include "scene_setup.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>

namespace app {

namespace {

// One mouse gesture on the pad. press is where the button goes down, and path lists the points
// moved through before release, empty for a click. doubleClick is set only for --double-click,
// whose press stays at its default.
struct Gesture {
    host::PadPoint press;
    std::vector<host::PadPoint> path;
    bool doubleClick = false;
};

// Splits text at each ':' and reads every part as X,Y; the last part runs to the end because
// substr clamps npos - start. For "1,2:3,4:5,6", press is (1,2) and path is (3,4),(5,6). An empty
// part, as in "1,2::3,4", fails ParsePoint, and the message then quotes the whole text rather than
// using ParsePoint's own line.
std::optional<CliError> readDrag(const std::string& text, Gesture& g) {
    std::vector<host::PadPoint> points;
    size_t start = 0;
    for (;;) {
        const size_t colon = text.find(':', start);
        const std::string part = text.substr(start, colon - start);
        host::PadPoint p;
        int x = 0, y = 0;
        if (ParsePoint("--drag", part, x, y))
            return CliError{"--drag " + host::Quoted(text) +
                            " is not X,Y:X,Y[:X,Y]... (pairs of whole numbers)"};
        p.x = x;
        p.y = y;
        points.push_back(p);
        if (colon == std::string::npos)
            break;
        start = colon + 1;
    }
    // A lone point has nowhere to move to, so a drag needs a press and at least one further point.
    if (points.size() < 2)
        return CliError{"--drag " + host::Quoted(text) + " needs at least two points X,Y:X,Y"};
    g.press = points.front();
    g.path.assign(points.begin() + 1, points.end());
    return std::nullopt;
}

// The gestures in command-line order.
std::optional<CliError> readGestures(const CLI::App& pad, const PadOptions& o,
                                     std::vector<Gesture>& out) {
    // parse_order lists an option once per occurrence, so click and drag count the occurrences
    // seen so far and index into o.clicks and o.drags, which CLI11 fills in the same order.
    size_t click = 0, drag = 0;
    for (const CLI::Option* opt : pad.parse_order()) {
        Gesture g;
        if (opt == o.click) {
            int x = 0, y = 0;
            if (auto bad = ParsePoint("--click", o.clicks[click++], x, y))
                return bad;
            g.press = {x, y};
        } else if (opt == o.drag) {
            if (auto bad = readDrag(o.drags[drag++], g))
                return bad;
        } else if (opt == o.doubleClick) {
            g.doubleClick = true;
        } else {
            // Other options, such as the scene, the outputs and the edition, are not gestures.
            continue;
        }
        out.push_back(std::move(g));
    }
    return std::nullopt;
}

// The tag stores the preview angles in radians, and printing converts them, e.g. PI/2 becomes
// 90.00°.
double degrees(double radians) {
    return radians * 180.0 / PI;
}

} // namespace

// Keeps the Option pointers for the three gesture options in o, because readGestures tells
// gestures apart by comparing parse_order entries against them. --edition accepts only r18 or r20.
CLI::App* AddPadCommand(CLI::App& cli, PadOptions& o, CommonOptions& common) {
    CLI::App* pad = cli.add_subcommand(
        "pad", "Pick the stereo preview direction on the Ovrin tag's XY pad with the mouse");
    pad->add_option("scene", o.scene, "Scene file (JSON; default: the built-in demo)");
    o.click = pad->add_option("--click", o.clicks, "Click at the pad's pixel X,Y");
    o.drag = pad->add_option("--drag", o.drags,
                             "Press at the first X,Y, move through the others, release");
    o.doubleClick = pad->add_flag("--double-click", o.doubleClicks,
                                  "Double-click: reset the preview direction");
    pad->add_option("-o,--output", o.output, "Save the changed scene here");
    pad->add_option("--image", o.image, "Save a picture of the pad as the user sees it");
    pad->add_option("--edition", common.edition, "Plug-in edition: r18 or r20")
        ->check(CLI::IsMember({"r18", "r20"}));
    return pad;
}

std::optional<CliError> RunPadCommand(const CLI::App& pad, const PadOptions& o,
                                      const CommonOptions& common) {
    // Gestures are read first, so a malformed --click or --drag fails before the plug-in is
    // loaded.
    std::vector<Gesture> gestures;
    if (auto bad = readGestures(pad, o, gestures))
        return bad;
    // Both files are checked before anything is written, so neither is left without the other.
    if (!o.output.empty()) {
        if (auto bad = CheckOutputName(o.output))
            return bad;
    }
    if (!o.image.empty()) {
        if (auto bad = CheckImageOutput(o.image))
            return bad;
    }
    CliError error;
    // The dereference relies on edition being r18 or r20, which the --edition check enforces for
    // any value given.
    auto session = PluginSession::Open(*ParseEdition(common.edition), error);
    if (!session)
        return error;
    DocumentPtr doc = LoadScene(o.scene, error);
    if (!doc)
        return error;
    // The attribute view shows the tag as the last evaluation left it (the pad's shape follows
    // the projection).
    doc->ExecutePasses(nullptr, true, true, true, 0);
    // When RenderCamera finds no camera, tag stays null and the single error below covers both
    // cases.
    BaseObject* camera = host::RenderCamera(doc.get());
    BaseTag* tag = camera ? camera->GetTag(ID_OVRINTAG) : nullptr;
    const std::string sceneName = o.scene.empty() ? "the built-in demo" : host::Quoted(o.scene);
    if (!tag)
        return CliError{sceneName + " has no camera with an Ovrin tag to pick a direction for"};

    std::string why;
    // why receives the reason when the widget cannot be opened, and that failure exits with
    // exitRenderFailed rather than the input-error code.
    auto gui = host::ParameterGui::Open(tag, OVRINTAG_STEREO_PREVIEW_PAD, why);
    if (!gui)
        return CliError{why, exitRenderFailed};
    // Gestures run in command-line order on one widget, so each one acts on the state the earlier
    // ones left.
    for (const Gesture& g : gestures)
        gui->Press(g.press, g.path, g.doubleClick);
    // Evaluated again after the gestures, so the values read below are those this evaluation
    // leaves.
    doc->ExecutePasses(nullptr, true, true, true, 0);

    const BaseContainer* data = tag->GetDataInstance();
    const Vector v = data->GetVector(OVRINTAG_STEREO_PREVIEW_PAD);
    std::printf("pad %.6g %.6g %.6g  preview latitude %.2f° longitude %.2f°\n", v.x, v.y, v.z,
                degrees(data->GetFloat(OVRINTAG_STEREO_PREVIEW_LATITUDE)),
                degrees(data->GetFloat(OVRINTAG_STEREO_PREVIEW_LONGITUDE)));

    if (!o.image.empty()) {
        host::ImagePixels picture;
        // The picture is taken after the gestures and the evaluation, so it shows the changed pad.
        gui->Picture(picture);
        if (!host::WriteImageFile(o.image, picture, host::ImageWriteOptions(), why))
            return CliError{why};
        std::fprintf(stderr, "wrote %s\n", o.image.c_str());
    }
    if (!o.output.empty()) {
        // The image is written before the scene, so a failed image write leaves the scene unsaved.
        if (!host::SaveSceneFile(doc.get(), o.output, why))
            return CliError{why};
        std::fprintf(stderr, "wrote %s\n", o.output.c_str());
    }
    return std::nullopt;
}

} // namespace app
