// ovrin360 viewport: the editor view as a picture, the scene shaded through a perspective camera
// with every tag's viewport drawing over it.
#include "commands.h"

#include "editor_view.h"
#include "image_output.h"
#include "option_checks.h"
#include "option_values.h"
#include "plugin_session.h"
#include "progress.h"
#include "quoted.h"
#include "scene_setup.h"

#include <cstdio>

namespace app {

namespace {

// The largest picture the view draws, per side.
constexpr int maxViewSide = 16384;

// Gives no error and leaves job unplaced when neither point is given, so the view keeps its own
// placement. It rejects a lone --from or --to and parses each point into job. It refuses equal
// points because they give no direction. For example, --from 0,0,10 --to 0,0,0 fills both points
// and sets placed.
std::optional<CliError> readViewpoint(const std::string& from, const std::string& to,
                                      host::EditorViewJob& job) {
    if (from.empty() && to.empty())
        return std::nullopt;
    if (from.empty() != to.empty())
        return CliError{from.empty()
                            ? "--to " + host::Quoted(to) + " needs --from X,Y,Z as well"
                            : "--from " + host::Quoted(from) + " needs --to X,Y,Z as well"};
    if (auto bad = ParsePoint("--from", from, job.from.x, job.from.y, job.from.z))
        return bad;
    if (auto bad = ParsePoint("--to", to, job.to.x, job.to.y, job.to.z))
        return bad;
    if (job.from == job.to)
        return CliError{"--from " + host::Quoted(from) + " and --to " + host::Quoted(to) +
                        " are the same point: the view has no direction"};
    job.placed = true;
    return std::nullopt;
}

} // namespace

// Every option is checked before the plug-in session opens and the scene loads, so a bad --size,
// viewpoint or output fails without that cost.
std::optional<CliError> ViewportCommand(const std::string& scene, const std::string& output,
                                        const std::string& size, const std::string& from,
                                        const std::string& to, const CommonOptions& common) {
    host::EditorViewJob job;
    job.threads = common.threads;
    if (!size.empty()) {
        if (auto bad = ParseSize("--size", size, job.width, job.height))
            return bad;
        // Each side is checked on its own: 16384 × 16384 passes, while 16385 × 10 is refused.
        if (job.width > maxViewSide || job.height > maxViewSide)
            return CliError{"--size " + host::Quoted(size) + " is too large: at most " +
                            std::to_string(maxViewSide) + " pixels a side"};
    }
    if (auto bad = readViewpoint(from, to, job))
        return bad;
    if (auto bad = CheckImageOutput(output))
        return bad;
    CliError error;
    auto session = PluginSession::Open(*ParseEdition(common.edition), error);
    if (!session)
        return error;
    DocumentPtr doc = LoadScene(scene, error);
    // ApplyOverrides runs only on a loaded document, and both calls report through the same error.
    if (!doc || !ApplyOverrides(doc.get(), common.sets, error))
        return error;

    // The scene is the active document, evaluated after the overrides (ApplyOverrides), so
    // what the tags draw is current: the stereo preview's direction, the aspect.
    host::ImagePixels picture;
    std::string why;
    Progress progress("viewport");
    // The callback holds progress by reference, which is valid only while DrawEditorView runs
    // inside this scope.
    job.progress = [&progress](double f) { progress.Update(f); };
    const bool drawn = host::DrawEditorView(doc.get(), job, picture, why);
    // Done runs before drawn is tested, so the progress line is finished even when drawing fails.
    progress.Done();
    if (!drawn)
        return CliError{why};
    host::ImageWriteOptions options;
    options.threads = common.threads;
    // The same why string carries the write failure; the picture goes out with the job's thread
    // count.
    if (!host::WriteImageFile(output, picture, options, why))
        return CliError{why};
    std::fprintf(stderr, "wrote %s\n", output.c_str());
    return std::nullopt;
}

} // namespace app
