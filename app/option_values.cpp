/*
 * Turns option text into numbers in layers. readNumber accepts a string only when the whole of it
 * is one finite number. readPair splits the text at a separator and reads both halves, and
 * readIntPair also requires whole values that fit an int. Each public parser picks a separator and
 * the form it promises, and on failure returns notA's line naming the option, the quoted text and
 * that form. ParseFrames also passes a well-formed range through CheckFrameBounds.
 */
#include "option_values.h"

#include "quoted.h"
#include "scene/scene_limits.h"

#include <charconv>
#include <climits>
#include <cmath>

namespace app {

namespace {

// The whole of text as one finite number.
bool readNumber(const std::string& text, double& out) {
    const char* end = text.data() + text.size();
    const auto [stop, ec] = std::from_chars(text.data(), end, out);
    // from_chars stops at the first character it cannot use, so stop == end rejects trailing text
    // such as "4x". It also takes no leading '+'. isfinite rejects "inf" and "nan", which
    // from_chars would otherwise read.
    return !text.empty() && ec == std::errc() && stop == end && std::isfinite(out);
}

// Two numbers joined by separator. The separator is looked for after the first character, so
// the first number may carry a minus sign even when the separator is one.
bool readPair(const std::string& text, char separator, double& a, double& b) {
    // Searching from index 1 lets "-2-3" split at its second minus, giving a = -2 and b = 3. On an
    // empty text the start lies past the end, so find returns npos and the pair fails.
    const size_t at = text.find(separator, 1);
    return at != std::string::npos && readNumber(text.substr(0, at), a) &&
           readNumber(text.substr(at + 1), b);
}

bool isInt(double v) {
    // Requires a whole value inside int's range so the int() casts in readIntPair are defined; 3.5
    // and 3e10 both fail here.
    return v == std::floor(v) && v >= double(INT_MIN) && v <= double(INT_MAX);
}

// The same with two whole numbers.
bool readIntPair(const std::string& text, char separator, int& a, int& b) {
    double x = 0, y = 0;
    if (!readPair(text, separator, x, y) || !isInt(x) || !isInt(y))
        return false;
    a = int(x);
    b = int(y);
    return true;
}

// form describes the expected shape, and the option comes first so the line points at the flag the
// user typed.
CliError notA(const std::string& option, const std::string& text, const char* form) {
    return CliError{option + " " + host::Quoted(text) + " is not " + form};
}

} // namespace

std::optional<CliError> ParseSize(const std::string& option, const std::string& text, int& width,
                                  int& height) {
    // The positivity check runs after a successful read, so "0x4" reads as 0 and 4 and then fails
    // width < 1. By then width and height have already been overwritten.
    if (!readIntPair(text, 'x', width, height) || width < 1 || height < 1)
        return notA(option, text, "WxH (two positive whole numbers)");
    return std::nullopt;
}

std::optional<CliError> ParsePixel(const std::string& option, const std::string& text, double& x,
                                   double& y) {
    // Fractions are kept, so "10.5,3" gives x = 10.5; no range is checked here.
    if (!readPair(text, ',', x, y))
        return notA(option, text, "X,Y (two numbers)");
    return std::nullopt;
}

std::optional<CliError> ParsePoint(const std::string& option, const std::string& text, int& x,
                                   int& y) {
    // Negative values pass, so "-5,7" gives x = -5 and y = 7.
    if (!readIntPair(text, ',', x, y))
        return notA(option, text, "X,Y (two whole numbers)");
    return std::nullopt;
}

std::optional<CliError> ParseFrames(const std::string& option, const std::string& text, int& first,
                                    int& last) {
    // The order check comes first, so "5-2" gets the form message, and only a well-formed range
    // reaches the bound check.
    if (!readIntPair(text, '-', first, last) || first > last)
        return notA(option, text, "A-B (two whole frame numbers, A <= B)");
    return CheckFrameBounds(option, text, first, last);
}

std::optional<CliError> CheckFrameBounds(const std::string& option, const std::string& text,
                                         int first, int last) {
    // The range is symmetric, from -bound to bound. Only first's lower edge and last's upper edge
    // are tested, which covers both ends when first <= last, as ParseFrames ensures before
    // calling.
    const int bound = int(host::maxSceneFrame);
    if (first >= -bound && last <= bound)
        return std::nullopt;
    return CliError{option + " " + host::Quoted(text) + " is outside the frames a scene has (" +
                    std::to_string(-bound) + " to " + std::to_string(bound) + ")"};
}

std::optional<CliError> ParsePoint(const std::string& option, const std::string& text, double& x,
                                   double& y, double& z) {
    // The first comma splits off x, and the rest must be exactly one more pair. For "1,2,3,4", x =
    // 1 and readPair then fails on the half "3,4".
    const size_t at = text.find(',');
    if (at == std::string::npos || !readNumber(text.substr(0, at), x) ||
        !readPair(text.substr(at + 1), ',', y, z))
        return notA(option, text, "X,Y,Z (three numbers)");
    return std::nullopt;
}

} // namespace app
