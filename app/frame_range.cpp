/*
 * Checks frame ranges against file names before rendering or reprojecting. A path counts as
 * frame-numbered when expanding it for frame 0 changes it. Output sequences and numbered inputs
 * are recognised the same way.
 */
#include "frame_range.h"

#include "image_output.h"
#include "input_file.h"
#include "quoted.h"

#include <filesystem>

namespace app {

bool HasFrameNumber(const std::string& path) {
    // Frame 0 is enough: a path that expansion leaves unchanged is taken as having no '#' run.
    return host::ExpandFrameNumber(path, 0) != path;
}

std::optional<CliError> CheckSequenceOutput(int first, int last, const std::string& output) {
    // Only a range of more than one frame needs a '#' run. --frames 3-3 may write plain dome.png,
    // while --frames 1-10 to dome.png is refused as writing 10 frames.
    if (last > first && !output.empty() && !HasFrameNumber(output))
        return CliError{"--frames " + std::to_string(first) + "-" + std::to_string(last) +
                        " writes " + std::to_string(last - first + 1) + " frames, but the output " +
                        host::Quoted(output) +
                        " has no '#' run for the frame number (for example "
                        "\"dome.####.png\")"};
    return std::nullopt;
}

std::optional<CliError> CheckReprojectInput(const std::string& image, const ReprojectFrames& f) {
    if (!f.given) {
        if (HasFrameNumber(image))
            return CliError{"the image " + host::Quoted(image) +
                            " has a '#' run for the frame number: give the frames with --frames "
                            "A-B"};
        const std::string problem = host::InputFileProblem(image);
        if (!problem.empty())
            return CliError{"cannot read image " + host::Quoted(image) + ": " + problem};
        return std::nullopt;
    }
    // The first frame that renders: with skipExisting, frames whose output is there are left.
    for (int frame = f.first; frame <= f.last; ++frame) {
        std::error_code ec;
        // ec keeps exists from throwing. An error reads as "not there", so that frame is checked.
        if (f.skipExisting && std::filesystem::exists(host::ExpandFrameNumber(f.output, frame), ec))
            continue;
        const std::string path = host::ExpandFrameNumber(image, frame);
        const std::string problem = host::InputFileProblem(path);
        if (!problem.empty())
            return CliError{"cannot read image " + host::Quoted(path) + " (frame " +
                            std::to_string(frame) + "): " + problem};
        break;
    }
    return std::nullopt;
}

} // namespace app
