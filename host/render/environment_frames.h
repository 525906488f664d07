// The environment of each frame of a render: one panorama for all frames, or, when the file name
// has '#' runs, a numbered panorama per frame ("pano.####.exr"), read by frame number. A still
// panorama is read once. Host-internal.
#pragma once

#include "image_file.h"

#include <memory>
#include <string>

namespace host {

class EnvironmentFrames {
public:
    // pattern: the document's environment image (empty: the procedural sky).
    explicit EnvironmentFrames(std::string pattern);

    bool PerFrame() const { return perFrame_; }
    // The file of frame.
    std::string PathOf(int frame) const;
    // frame's panorama into image (null for the sky). False with one sentence naming the file
    // (and the frame, for a sequence) when it is missing or unreadable. Thread-safe for
    // different frames; a still panorama is read by the first call.
    bool Load(int frame, std::shared_ptr<const ImagePixels>& image, std::string& error);

private:
    std::string pattern_;
    bool perFrame_ = false;
    std::shared_ptr<const ImagePixels> still_;
};

} // namespace host
