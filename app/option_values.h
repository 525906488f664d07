// Option values made of numbers: "WxH" sizes, "X,Y" pixel positions, "A-B" frame ranges,
// "X,Y,Z" points.
// One reader serves them all, and its error line names the option and the value:
//   --size "0x4" is not WxH (two positive whole numbers)
#pragma once

#include "cli_error.h"

#include <optional>
#include <string>

namespace app {

// "WxH": two positive whole numbers.
std::optional<CliError> ParseSize(const std::string& option, const std::string& text, int& width,
                                  int& height);
// "X,Y": two numbers, fractions allowed.
std::optional<CliError> ParsePixel(const std::string& option, const std::string& text, double& x,
                                   double& y);
// "X,Y": two whole numbers (a pixel of a widget; either may be below zero).
std::optional<CliError> ParsePoint(const std::string& option, const std::string& text, int& x,
                                   int& y);
// "A-B": two whole numbers with A <= B; A may be below zero ("-2-3"); both within the frames a
// scene's time can have.
std::optional<CliError> ParseFrames(const std::string& option, const std::string& text, int& first,
                                    int& last);
// Frames first … last (given as text) within the frames a scene's time can have, so a frame
// loop or a frame count cannot overflow.
std::optional<CliError> CheckFrameBounds(const std::string& option, const std::string& text,
                                         int first, int last);

// "X,Y,Z": three numbers, fractions allowed.
std::optional<CliError> ParsePoint(const std::string& option, const std::string& text, double& x,
                                   double& y, double& z);

} // namespace app
