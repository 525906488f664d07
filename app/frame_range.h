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

// Checks reproject's input: with --frames (frames given) the first frame's file must exist;
// without, the name must have no '#' run (it would name no particular frame).
std::optional<CliError> CheckReprojectInput(const std::string& image, bool frames, int first);

} // namespace app
