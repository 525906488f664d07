/*
 * Gives each render frame its panorama: an empty pattern gives a null image (the procedural sky),
 * a name with '#' runs is read anew per frame by number, and any other name is read once and kept
 * in still_ for all later calls.
 */
#include "environment_frames.h"

#include "image_output.h"

#include <filesystem>

namespace host {

EnvironmentFrames::EnvironmentFrames(std::string pattern)
    : pattern_(std::move(pattern)),
      perFrame_(!pattern_.empty() && ExpandFrameNumber(pattern_, 0) != pattern_) {}

std::string EnvironmentFrames::PathOf(int frame) const {
    return perFrame_ ? ExpandFrameNumber(pattern_, frame) : pattern_;
}

bool EnvironmentFrames::Load(int frame, std::shared_ptr<const ImagePixels>& image,
                             std::string& error) {
    if (pattern_.empty()) {
        image = nullptr;
        return true;
    }
    if (!perFrame_ && still_) {
        image = still_;
        return true;
    }
    const std::string path = PathOf(frame);
    std::error_code ec;
    // A missing sequence file gets its own sentence naming the frame; otherwise ReadImageFile's
    // error stands.
    if (perFrame_ && !std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read image \"" + path + "\" (frame " + std::to_string(frame) +
                "): no such file";
        return false;
    }
    auto pixels = std::make_shared<ImagePixels>();
    if (!ReadImageFile(path, *pixels, error))
        return false;
    image = std::move(pixels);
    if (!perFrame_)
        still_ = image;
    return true;
}

} // namespace host
