/*
 * Checks numbers bound for a scene and words the error when one fails. ParameterRange turns a
 * description entry's DESC_MIN and DESC_MAX from the unit the description shows into stored units.
 * CheckParameterRange judges an integer of an entry with choices by those choices, and any other
 * integer, float or vector by that range. CheckVectorBounds tests each coordinate of a placement
 * vector against fixed bounds. Each failure writes one sentence and returns false. NumberText
 * gives every number in those sentences six significant digits.
 */
#include "scene_limits.h"

#include "quoted.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <numbers>

namespace host {
namespace {

// Stored value of a number the description gives in the unit it shows.
double stored(double shown, Int32 unit) {
    // Degrees become radians and percentages become fractions: 90 shown is stored as 1.5708, and
    // 50 shown as 0.5. Any other unit is stored as shown.
    switch (unit) {
    case DESC_UNIT_DEGREE:
        return shown * (std::numbers::pi / 180.0);
    case DESC_UNIT_PERCENT:
        return shown / 100.0;
    default:
        return shown;
    }
}

// "MIN to MAX", "at least MIN" or "at most MAX"; suffix follows each number.
std::string rangeText(double min, double max, const char* suffix = "") {
    // A missing bound arrives as an infinity. So min 0 with max +inf gives "at least 0", and min
    // -inf with max 10 gives "at most 10".
    const bool hasMin = min > -std::numeric_limits<double>::infinity();
    const bool hasMax = max < std::numeric_limits<double>::infinity();
    if (hasMin && hasMax)
        return NumberText(min) + suffix + " to " + NumberText(max) + suffix;
    return hasMin ? "at least " + NumberText(min) + suffix : "at most " + NumberText(max) + suffix;
}

// The range as the description shows it, in brackets, for degrees and percentages.
std::string shownRange(const ParamRef& p) {
    // Only degree and percent entries get a bracket. It quotes the raw DESC_MIN and DESC_MAX in
    // shown units beside the stored-unit range, e.g. "outside 0 to 3.14159 (0° to 180°)".
    const Int32 unit = p.entry->properties.GetInt32(DESC_UNIT, DESC_UNIT_FLOAT);
    const char* suffix = unit == DESC_UNIT_DEGREE ? "°" : unit == DESC_UNIT_PERCENT ? "%" : "";
    if (!*suffix)
        return "";
    const double inf = std::numeric_limits<double>::infinity();
    const GeData* min = p.entry->properties.GetDataPointer(DESC_MIN);
    const GeData* max = p.entry->properties.GetDataPointer(DESC_MAX);
    return " (" + rangeText(min ? min->GetFloat() : -inf, max ? max->GetFloat() : inf, suffix) +
           ")";
}

// Integers are compared as doubles, which is exact for every Int32.
bool inRange(double v, double min, double max) {
    return v >= min && v <= max; // false for NaN
}

// Called only for integer values of entries whose cycle is not empty, which front() and back()
// rely on. A matching value passes. Otherwise the choices 0, 1, 2 read "0 to 2", and 0, 2, 5 read
// "0, 2, 5".
bool checkCycle(const ParamRef& p, Int32 v, std::string& error) {
    const std::vector<Description::Cycle>& cycle = p.entry->cycle;
    for (const Description::Cycle& c : cycle) {
        if (c.value == v)
            return true;
    }
    // Choices numbered without gaps read as a range; others are listed.
    bool contiguous = true;
    for (size_t i = 1; i < cycle.size(); ++i)
        contiguous = contiguous && cycle[i].value == cycle[i - 1].value + 1;
    std::string choices;
    if (contiguous) {
        choices = std::to_string(cycle.front().value) + " to " + std::to_string(cycle.back().value);
    } else {
        for (const Description::Cycle& c : cycle)
            choices += (choices.empty() ? "" : ", ") + std::to_string(c.value);
    }
    error = "parameter " + Quoted(p.key) + " is " + std::to_string(v) + ", none of its choices (" +
            choices + ")";
    return false;
}

// "[x, y, z]", appended piece by piece (GCC 12 misreads the one-expression form as an overlap).
std::string vectorText(const Vector& v) {
    std::string text = "[";
    text += NumberText(v.x);
    text += ", ";
    text += NumberText(v.y);
    text += ", ";
    text += NumberText(v.z);
    text += "]";
    return text;
}

} // namespace

bool ParameterRange(const ParamRef& p, double& min, double& max) {
    if (!p.entry)
        return false;
    const BaseContainer& props = p.entry->properties;
    const GeData* lo = props.GetDataPointer(DESC_MIN);
    const GeData* hi = props.GetDataPointer(DESC_MAX);
    if (!lo && !hi)
        return false;
    const Int32 unit = props.GetInt32(DESC_UNIT, DESC_UNIT_FLOAT);
    const double inf = std::numeric_limits<double>::infinity();
    min = lo ? stored(lo->GetFloat(), unit) : -inf;
    max = hi ? stored(hi->GetFloat(), unit) : inf;
    return true;
}

bool CheckVectorBounds(const std::string& key, const Vector& v, const VectorBounds& bounds,
                       std::string& error) {
    for (const double c : {v.x, v.y, v.z}) {
        // The negated test catches NaN, and lowest only bites for scales. For example, [2, -3,
        // 1e-7] fails scaleBounds on z, since -3 passes as a size of 3. The whole vector is quoted
        // at the first failing coordinate.
        if (!(std::abs(c) <= bounds.limit) || std::abs(c) < bounds.lowest) {
            const std::string range =
                bounds.lowest > 0
                    ? "sizes from " + NumberText(bounds.lowest) + " to " + NumberText(bounds.limit)
                    : NumberText(-bounds.limit) + " to " + NumberText(bounds.limit);
            error = Quoted(key) + " must keep each of x, y, z within " + range + bounds.unit +
                    ", not " + vectorText(v);
            return false;
        }
    }
    return true;
}

bool CheckParameterRange(const ParamRef& p, const GeData& value, std::string& error) {
    if (!p.entry)
        return true;
    // An integer of an entry with choices is judged by those choices alone, never by DESC_MIN or
    // DESC_MAX. Other values are compared in stored units, and links, strings and other kinds
    // pass.
    if (value.GetType() == DA_LONG && !p.entry->cycle.empty())
        return checkCycle(p, value.GetInt32(), error);
    double min = 0, max = 0;
    if (!ParameterRange(p, min, max))
        return true;
    const auto outside = [&](const std::string& v) {
        error = "parameter " + Quoted(p.key) + " is " + v + ", outside " + rangeText(min, max) +
                shownRange(p);
        return false;
    };
    switch (value.GetType()) {
    case DA_LONG:
        return inRange(value.GetInt32(), min, max) || outside(std::to_string(value.GetInt32()));
    case DA_REAL:
        return inRange(value.GetFloat(), min, max) || outside(NumberText(value.GetFloat()));
    case DA_VECTOR: {
        const Vector v = value.GetVector();
        return (inRange(v.x, min, max) && inRange(v.y, min, max) && inRange(v.z, min, max)) ||
               outside(vectorText(v));
    }
    default:
        return true;
    }
}

std::string NumberText(double v) {
    // 32 bytes hold any %.6g result; the longest is about 13 characters, such as -1.79769e+308.
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

} // namespace host
