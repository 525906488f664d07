/*
 * Declares every subcommand on a CLI11 app and runs the one that was parsed. The constructor binds
 * each option to a member, so parsing fills the members; Run checks each subcommand in turn and
 * hands those members to its runner. Render and reproject check their options and output names
 * before opening a plug-in session or loading anything. Both then share RenderWithOptions, which
 * fills a host::RenderJob from the options.
 */
#include "commands.h"

#include "c4d_basedocument.h"
#include "c4d_renderdata.h"
#include "console_dialogs.h"
#include "document_render.h"
#include "frame_range.h"
#include "option_checks.h"
#include "option_values.h"
#include "pad_command.h"
#include "plugin_session.h"
#include "preset_commands.h"
#include "progress.h"
#include "quoted.h"
#include "render_threads.h"
#include "scene/scene_file.h"
#include "scene_setup.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace app {

namespace {

// The options a command takes besides --edition: --set where it opens a scene, --threads where
// it renders.
constexpr int withSet = 1, withThreads = 2;

// with is a bit set of withSet and withThreads; --edition is added to every command. The thread
// count is checked at parse time against 0 to host::MaxRenderThreads().
void addCommon(CLI::App* cmd, CommonOptions& common, int with) {
    cmd->add_option("--edition", common.edition, "Plug-in edition: r18 or r20")
        ->check(CLI::IsMember({"r18", "r20"}));
    if (with & withThreads)
        cmd->add_option("--threads", common.threads,
                        "Render threads (default: one per core; at most four per core)")
            ->check(CLI::Range(0, host::MaxRenderThreads()));
    if (with & withSet)
        cmd->add_option("--set", common.sets,
                        "Override a parameter: tag.KEY=VALUE, vp.KEY=VALUE or render.KEY=VALUE");
}

// Bad input is the default exit code; callers pass another code to override it.
std::optional<CliError> failure(std::string message, int code = exitBadInput) {
    return CliError{std::move(message), code};
}

} // namespace

// Forwards to CheckOutputName; the check itself is not done here.
std::optional<CliError> CheckOutputFolder(const std::string& output) {
    return CheckOutputName(output);
}

Commands::Commands(CLI::App& cli) {
    render_ = cli.add_subcommand("render", "Render a scene (default: the built-in demo)");
    render_->add_option("scene", scene_, "Scene file (JSON)");
    render_->add_option("-o,--output", output_, "Output image; '#' runs become the frame number")
        ->required();
    // The option pointer is kept so that --frames can exclude it; CLI11 rejects a command line
    // that gives both.
    auto* frame = render_->add_option("--frame", frame_, "Render one frame");
    render_->add_option("--frames", frames_, "Render frames A-B (OUT needs a '#' run)")
        ->excludes(frame);
    render_->add_flag("--skip-existing", skipExisting_,
                      "Leave frames whose output file exists alone");
    // Checked at parse time: 3 means 3 × 3 = 9 samples per pixel, and values outside 1 to 64 are
    // rejected.
    render_->add_option("--samples", samples_, "N × N samples per pixel")->check(CLI::Range(1, 64));
    addCommon(render_, common_, withSet | withThreads);

    reproject_ = cli.add_subcommand("reproject", "Reproject an equirectangular image");
    reproject_
        ->add_option("image", image_,
                     "Equirectangular image; with --frames, '#' runs number the frames")
        ->required();
    reproject_->add_option("--preset", preset_, "Lens preset: " + PresetNames())->required();
    reproject_->add_option("-o,--output", output_, "Output image")->required();
    reproject_->add_option("--size", size_, "Output size WxH (default: the preset's)");
    reproject_->add_option("--samples", samples_, "N × N samples per pixel")
        ->check(CLI::Range(1, 64));
    reproject_->add_option("--frames", frames_,
                           "Reproject frames A-B of a numbered sequence (IMAGE and OUT with '#')");
    reproject_->add_flag("--skip-existing", skipExisting_,
                         "Leave frames whose output file exists alone");
    addCommon(reproject_, common_, withSet | withThreads);

    create_ = cli.add_subcommand(
        "create", "Run a camera creation command on a scene (default: the built-in demo)");
    create_->add_option("preset", preset_, "Lens preset: " + PresetNames())->required();
    create_->add_option("scene", scene_, "Scene file (JSON)");
    create_->add_option("-o,--output", output_, "Where to save the scene")->required();
    create_->add_option("--select", select_,
                        "Select the object at PLACE first (objects[2], objects[0].children[1])");
    addCommon(create_, common_, withSet);

    rays_ = cli.add_subcommand("rays", "Print the camera rays of pixels as JSON lines");
    rays_->add_option("scene", scene_, "Scene file (JSON)");
    rays_->add_option("--preset", preset_, "Lens preset instead of a scene: " + PresetNames());
    rays_->add_option("--size", size_, "Image size WxH with --preset");
    rays_->add_option("--pixel", pixels_, "Pixel position X,Y (sub-pixel allowed)")->required();
    rays_->add_option("--pass", pass_, "Only this pass");
    addCommon(rays_, common_, withSet);

    viewport_ = cli.add_subcommand("viewport", "Draw the editor view with every tag's drawing");
    viewport_->add_option("scene", scene_, "Scene file (JSON)");
    viewport_->add_option("-o,--output", output_, "Output image")->required();
    viewport_->add_option("--size", size_, "Picture size WxH (default 1280x720)");
    viewport_->add_option("--from", from_, "Place the view's camera at X,Y,Z (with --to)");
    viewport_->add_option("--to", to_, "Point the view's camera at X,Y,Z (with --from)");
    addCommon(viewport_, common_, withSet | withThreads);

    plugins_ = cli.add_subcommand("plugins", "List the plug-in objects the module registers");
    addCommon(plugins_, common_, 0);

    examples_ = cli.add_subcommand("examples", "List the example scenes, or open one and save it");
    examples_->add_option("name", example_, "Example file name, as listed");
    examples_->add_option("-o,--output", output_, "Where to save the opened example");
    addCommon(examples_, common_, 0);

    manual_ = cli.add_subcommand("manual", "Open the user manual");
    addCommon(manual_, common_, 0);

    // PadOptions is only declared in the header, so it is held by pointer; AddPadCommand receives
    // *padOptions_, which stays at a fixed address while this object lives.
    padOptions_ = std::make_unique<PadOptions>();
    pad_ = AddPadCommand(cli, *padOptions_, common_);
    describe_ = cli.add_subcommand(
        "describe",
        "Print the attribute view of the render camera's Ovrin tag or the render effect");
    // One or two values; RunDescribe reads two as scene then view, and one as the view alone.
    describe_->add_option("scene_and_view", describeArgs_, "[SCENE] tag|vp")
        ->required()
        ->expected(1, 2);
    describe_->add_flag("--json", json_, "One JSON object instead of text");
    addCommon(describe_, common_, withSet);

    press_ = cli.add_subcommand("press", "Press a button of the tag or the render effect and save "
                                         "the changed scene");
    press_->add_option("scene", scene_, "Scene file (JSON)")->required();
    press_->add_option("key", key_, "The button: tag.KEY or vp.KEY")->required();
    press_->add_option("-o,--output", output_, "Where to save the changed scene")->required();
    auto* yes = press_->add_flag("--yes", yes_, "Answer the host's questions with yes");
    // The two answers exclude each other, so Run never sees both set.
    press_->add_flag("--no", no_, "Answer the host's questions with no")->excludes(yes);
    addCommon(press_, common_, withSet);
}

Commands::~Commands() = default;

// The dialogs object lives while the chosen command runs, so every question the host asks during
// it gets the given answer, or none.
std::optional<CliError> Commands::Run() {
    // The host's message boxes and questions, on the command line.
    ConsoleDialogs dialogs(yes_ ? GivenAnswer::Yes : no_ ? GivenAnswer::No : GivenAnswer::None);
    if (describe_->parsed())
        return RunDescribe();
    if (press_->parsed())
        return RunPress();
    if (render_->parsed())
        return RunRender();
    if (reproject_->parsed())
        return RunReproject();
    if (create_->parsed())
        return CreateCommand(preset_, scene_, output_, select_, common_);
    if (rays_->parsed())
        return RunRays();
    if (viewport_->parsed())
        return RunViewport();
    if (pad_->parsed())
        return RunPadCommand(*pad_, *padOptions_, common_);
    if (examples_->parsed())
        return ExamplesCommand(example_, output_, common_);
    if (manual_->parsed())
        return ManualCommand(common_);
    // Reached both for the plugins command and when no subcommand was parsed, since plugins_ is
    // never tested.
    return PluginsCommand(common_);
}

namespace {

// common.edition is r18 by default or a value that passed the IsMember check, so only those two
// names reach ParseEdition.
std::unique_ptr<PluginSession> openSession(const CommonOptions& common, CliError& error) {
    return PluginSession::Open(*ParseEdition(common.edition), error);
}

} // namespace

// Renders doc with job's frames and the command's threads, samples and output, showing
// progress under label; the files written are listed on standard error.
std::optional<CliError> Commands::RenderWithOptions(BaseDocument* doc, host::RenderJob job,
                                                    const std::string& label) const {
    // The same count goes to the renderer and the PNG encoder; 0, the default, is passed through
    // unchanged.
    job.threads = common_.threads;
    job.write.threads = common_.threads; // the PNG encoder's threads
    job.samplesPerAxis = samples_;
    job.output = output_;
    job.skipExisting = skipExisting_;
    Progress progress(label);
    // Both callbacks hold progress by reference; it lives until this method returns, after
    // RenderDocument has finished.
    job.progress = [&progress](double f) { progress.Update(f); };
    job.frameDone = [&progress](int done, int total) { progress.FramesDone(done, total); };
    host::RenderOutcome outcome;
    std::string error;
    const bool ok = host::RenderDocument(doc, job, outcome, error);
    // Done is called before any file or error is printed, so the progress display is closed first.
    progress.Done();
    if (!ok)
        return failure(error);
    // The written files are listed only when the render succeeded; on failure only the error goes
    // back.
    for (const std::string& file : outcome.files)
        std::fprintf(stderr, "wrote %s\n", file.c_str());
    if (outcome.skipped > 0)
        std::fprintf(stderr, "left %d frame(s) alone: their files exist\n", outcome.skipped);
    return std::nullopt;
}

std::optional<CliError> Commands::RunRender() {
    host::RenderJob job;
    // --frames sets the range first; --frame then narrows it to one frame. Presence is tested with
    // count because 0 is a valid frame number.
    if (!frames_.empty()) {
        if (auto bad = ParseFrames("--frames", frames_, job.firstFrame, job.lastFrame))
            return bad;
    }
    if (render_->count("--frame")) {
        if (auto bad = CheckFrameBounds("--frame", std::to_string(frame_), frame_, frame_))
            return bad;
        job.firstFrame = job.lastFrame = frame_;
    }
    // Both output checks run before the session opens, so a bad output name fails without loading
    // the plug-in or the scene.
    if (auto bad = CheckSequenceOutput(job.firstFrame, job.lastFrame, output_))
        return bad;
    if (auto bad = CheckImageOutput(output_))
        return bad;
    CliError error;
    auto session = openSession(common_, error);
    if (!session)
        return error;
    DocumentPtr doc = LoadScene(scene_, error);
    if (!doc || !ApplyOverrides(doc.get(), common_.sets, error))
        return error;
    // Only now is the document loaded, so the default frame can come from its time. At 25 fps, 0.5
    // s gives lround(12.5) = 13, and -0.5 s gives -13.
    if (frames_.empty() && !render_->count("--frame")) {
        // The document's current frame, to the nearest (halves away from zero, below zero too).
        job.firstFrame = job.lastFrame = int(std::lround(doc->GetTime().Get() * doc->GetFps()));
    }
    return RenderWithOptions(doc.get(), job, "render");
}

std::optional<CliError> Commands::RunReproject() {
    // The preset is needed first: its width and height are the output size unless --size replaces
    // them.
    const Preset* preset = FindPreset(preset_);
    if (!preset)
        return failure("unknown preset " + host::Quoted(preset_) + " (" + PresetNames() + ")");
    int width = preset->width, height = preset->height;
    if (!size_.empty()) {
        if (auto bad = ParseSize("--size", size_, width, height))
            return bad;
    }
    host::RenderJob job;
    // Unlike render, the sequence output check runs only with --frames; a single reprojection
    // never needs a '#' run.
    if (!frames_.empty()) {
        if (auto bad = ParseFrames("--frames", frames_, job.firstFrame, job.lastFrame))
            return bad;
        if (auto bad = CheckSequenceOutput(job.firstFrame, job.lastFrame, output_))
            return bad;
    }
    // The input check gets the frame range, the output and the skip flag together, so it can check
    // a numbered input sequence against the frames to be written.
    if (auto bad = CheckReprojectInput(
            image_, {!frames_.empty(), job.firstFrame, job.lastFrame, output_, skipExisting_}))
        return bad;
    if (auto bad = CheckImageOutput(output_))
        return bad;
    CliError error;
    auto session = openSession(common_, error);
    if (!session)
        return error;
    // The document is built from the image and preset; overrides are applied to it afterwards, as
    // for a loaded scene.
    DocumentPtr doc = ReprojectDocument(image_, *preset, width, height, error);
    if (!doc || !ApplyOverrides(doc.get(), common_.sets, error))
        return error;
    return RenderWithOptions(doc.get(), job, "reproject");
}

std::optional<CliError> Commands::RunRays() {
    // pass_ is checked only when --pass was given; without it the default -1 reaches RaysCommand
    // unchanged.
    if (rays_->count("--pass") && pass_ < 0)
        return failure("--pass " + std::to_string(pass_) + " is not a pass number (0 or more)");
    return RaysCommand(scene_, preset_, size_, pixels_, pass_, common_);
}

std::optional<CliError> Commands::RunViewport() {
    return ViewportCommand(scene_, output_, size_, from_, to_, common_);
}

std::optional<CliError> Commands::RunDescribe() {
    // With a single argument the scene is empty, which OpenAttributeView reads as the built-in
    // demo.
    const bool withScene = describeArgs_.size() == 2;
    return DescribeCommand(withScene ? describeArgs_[0] : "", describeArgs_.back(), json_, common_);
}

std::optional<CliError> Commands::RunPress() {
    return PressCommand(scene_, key_, output_, common_);
}

} // namespace app
