// The numbers scene files and --set may give: a described parameter stays inside its
// description's range (minimum and maximum, or a cycle's choices), and an object's placement
// keeps to coordinates the renderer can still trace. Checked where the numbers enter, so a value
// outside never reaches the plug-in or the renderer. Host-internal.
#pragma once

#include "scene_params.h"

#include "ge_vector.h"

#include <string>

namespace host {

// Largest position coordinate (scene units) and rotation angle (radians) a scene may give, and
// the range of a scale factor's size. Far inside what the ray tracer takes (single-precision
// coordinates up to about 1.8e18), so a child placed far out under a far-out parent still fits.
constexpr double maxSceneCoordinate = 1e12;
constexpr double maxSceneAngle = 1e6;
constexpr double minSceneScale = 1e-6, maxSceneScale = 1e6;
// The bounds a vector of the scene keeps to: each of x, y, z at most limit in size and at least
// lowest (a scale: a flat or vanishing object has no inverse, and a camera so scaled sees
// nothing). unit follows the range in the error.
struct VectorBounds {
    double limit;
    const char* unit = "";
    double lowest = 0;
};
// An object's placement, as its keys and its key-frame tracks give it.
constexpr VectorBounds positionBounds{maxSceneCoordinate, " (scene units)"};
constexpr VectorBounds rotationBounds{maxSceneAngle, " (radians)"};
constexpr VectorBounds scaleBounds{maxSceneScale, "", minSceneScale};
// Largest frame number of a scene's time range.
constexpr double maxSceneFrame = 1e7;
// Deepest object hierarchy: levels of parents and children.
constexpr int maxSceneDepth = 1000;

// False with error 'parameter "KEY" is V, outside MIN to MAX' (with the range in the unit the
// description shows, degrees or percent, beside it) or 'parameter "KEY" is V, none of its
// choices (...)' when value lies outside what p's description entry allows. Values of
// parameters without an entry, and of kinds without a range, pass.
bool CheckParameterRange(const ParamRef& p, const GeData& value, std::string& error);

// False with error '"KEY" must keep each of x, y, z within -L to L UNIT, not [x, y, z]' (or
// 'within sizes from LOWEST to L') when v leaves bounds; NaN leaves every bound.
bool CheckVectorBounds(const std::string& key, const Vector& v, const VectorBounds& bounds,
                       std::string& error);

// v as error lines write a number: six significant digits ("1e+12", "0.0174533").
std::string NumberText(double v);

// The range a description entry gives a number, in stored units (radians for angles, 0..1 for
// percentages); false when the entry gives none.
bool ParameterRange(const ParamRef& p, double& min, double& max);

} // namespace host
