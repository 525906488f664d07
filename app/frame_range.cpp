#include "frame_range.h"

#include "image_output.h"

#include <filesystem>

namespace app {

bool HasFrameNumber(const std::string& path) {
    return host::ExpandFrameNumber(path, 0) != path;
}

std::optional<CliError> CheckSequenceOutput(int first, int last, const std::string& output) {
    if (last > first && !output.empty() && !HasFrameNumber(output))
        return CliError{"--frames " + std::to_string(first) + "-" + std::to_string(last) +
                        " writes " + std::to_string(last - first + 1) +
                        " frames, but the output \"" + output +
                        "\" has no '#' run for the frame number (for example "
                        "\"dome.####.png\")"};
    return std::nullopt;
}

std::optional<CliError> CheckReprojectInput(const std::string& image, bool frames, int first) {
    if (!frames && HasFrameNumber(image))
        return CliError{"the image \"" + image +
                        "\" has a '#' run for the frame number: give the frames with --frames A-B"};
    const std::string path = frames ? host::ExpandFrameNumber(image, first) : image;
    if (!std::filesystem::is_regular_file(path))
        return CliError{"cannot read image \"" + path + "\": no such file"};
    return std::nullopt;
}

} // namespace app
