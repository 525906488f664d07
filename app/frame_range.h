// --frames A-B for render and reproject: which frames, and the '#' runs that number the files
// of a sequence ("dome.####.png" → dome.0001.png, dome.0002.png, ...).
#pragma once

#include "cli_error.h"

#include <optional>
#include <string>

namespace app {

// Whether path's file name has a '#' run for the frame number.
bool HasFrameNumber(const std::string& path);

// Checks that a sequence of frames first … last can be written to output: several frames need
// a '#' run in its file name, or each would overwrite the last.
std::optional<CliError> CheckSequenceOutput(int first, int last, const std::string& output);

// The frames reproject renders: given with --frames A-B, writing output ('#' runs numbering the
// files), leaving alone frames whose file exists when skipExisting.
struct ReprojectFrames {
    bool given = false;
    int first = 0, last = 0;
    std::string output;
    bool skipExisting = false;
};

// Checks reproject's input before any work: the image of the first frame that renders must be
// a readable file; without --frames the name must have no '#' run (it would name no particular
// frame). The error names the file, the frame and why ("no such file", "is a directory", ...).
std::optional<CliError> CheckReprojectInput(const std::string& image,
                                            const ReprojectFrames& frames);

} // namespace app
