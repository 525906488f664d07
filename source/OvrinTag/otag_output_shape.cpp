/*
 * Turns the tag's and the render effect's settings into an output aspect, its label and a stereo
 * variant, and proposes render sizes that match an aspect. ComputeOutputShape picks a Shape by
 * projection, either from a table or from a formula. It then derives the stereo aspect by
 * doubling, halving or keeping that value. ProposeFit keeps one side and rounds the other to the
 * target. Neither function touches the scene: callers pass plain values and write the results
 * back.
 */
#include "otag_output_shape.h"

#include "Ovrin360CamVP/ovp_ids.h"
#include "otag_ids.h"

#include <cmath>

namespace {

// 180/π in single precision: a coverage a hair below 360° (or 180°) counts as partial.
constexpr Float degreesPerRadian = 57.295780181884766;

// One output layout: the ratio text, its qualifier and the width / height aspect. An aspect of 0
// means none, and the finite-positive check below turns it into no output at all.
struct Shape {
    const char* ratio;
    const char* qualifier;
    Float aspect;
    const char* sideBySide[2]; // stereo ratio, left beside right and one above the other
};

// Cubemap layouts by OVRINVP_CUBEMAP_LAYOUT.
constexpr Shape cubemapShapes[] = {
    {"4:3", "(cross horizontal)", 4.0 / 3.0, {"8:3", "4:6"}},
    {"3:4", "(cross vertical)", 0.75, {"6:4", "3:8"}},
    {"6:1", "(horizontal)", 6, {"12:1", "6:2"}},
    {"3:2", "(horizontal)", 1.5, {"6:2", "3:4"}},
    {"1:6", "(vertical)", 1.0 / 6.0, {"2:6", "1:12"}},
    {"2:3", "(vertical)", 2.0 / 3.0, {"4:3", "2:6"}},
    {"1:1", "(single channel)", 1, {"2:1", "1:2"}},
};
constexpr Shape fullPanorama = {"2:1", "", 2, {"4:1", "1:1"}};
constexpr Shape dome = {"1:1", "", 1, {"2:1", "1:2"}};
// custom gets its aspect filled in at the call site; none keeps 0, so a projection that matches no
// branch yields no aspect.
constexpr Shape custom = {"", "(custom)", 0, {"", ""}};
constexpr Shape none = {"", "", 0, {"", ""}};

std::string label(const char* ratio, const char* qualifier) {
    return std::string(ratio) + " " + qualifier;
}

} // namespace

OutputShape ComputeOutputShape(const ShapeSettings& s, Bool r20) {
    OutputShape out;
    // Defaults to a full sphere of 2π by π radians unless the panorama is partial.
    Float h = PI2, v = PI;
    if (s.partial) {
        h = s.panoramaHfov;
        v = s.latMax - s.latMin;
    }
    // The vertical coverage is set before the effect check, so it is returned even while the
    // effect is off.
    out.panoramaVfov = v;
    if (!s.effectOn)
        return out;

    // Compared in truncated degrees: 2π converts to just over 360 and truncates to 360, while a
    // span of 359.9° truncates to 359 and counts as partial.
    const Bool fullSphere =
        std::trunc(h * degreesPerRadian) == 360.0 && std::trunc(v * degreesPerRadian) == 180.0;
    Shape shape = none;
    if (s.projection == OVRINTAG_PROJECTION_PANORAMA) {
        if (fullSphere) {
            shape = fullPanorama;
        } else {
            shape = custom;
            // The aspect is twice the fraction of a full turn, divided by the fraction of a half
            // turn. For 180° by 90°, t = 0.5, doubled to 1, over 0.5 gives 2.
            Float t = h / PI2;
            t = t + t;
            shape.aspect = t / (v / PI);
        }
    } else if (r20) {
        shape = dome; // the R20 edition makes every other projection square
    } else if (s.projection == OVRINTAG_PROJECTION_DOME) {
        shape = dome;
    } else if (s.projection == OVRINTAG_PROJECTION_CYLINDRICAL) {
        shape = custom;
        // The unrolled cylinder is its circumference over its height, scaled by the share of the
        // circle the lens covers. Radius 1, height 2π and a 180° field give 1 × 0.5 = 0.5, or 2
        // when vertical.
        const Float a = s.cylinderRadius * PI2 / s.cylinderHeight;
        shape.aspect = (s.cylinderFov / PI2) * a;
        if (s.cylinderVertical)
            shape.aspect = 1.0 / shape.aspect;
    } else if (s.projection == OVRINTAG_PROJECTION_CUBEMAP && s.cubemapLayout >= 0 &&
               s.cubemapLayout < Int32(std::size(cubemapShapes))) {
        // A layout outside the table leaves none, so no aspect is written.
        shape = cubemapShapes[s.cubemapLayout];
    }
    // A zero span or height divides by zero: no aspect rather than an infinite or negative one.
    if (!(std::isfinite(shape.aspect) && shape.aspect > 0))
        return out;

    out.aspect = shape.aspect;
    out.label = label(shape.ratio, shape.qualifier);
    // Without stereo, stereoAspect and stereoLabel stay 0 and empty.
    if (!s.stereoOn)
        return out;
    const Bool sideBySide = s.stereoOutput == OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE;
    // Images placed side by side double the aspect: a 2:1 panorama becomes 4:1 (horizontal).
    // Stacked images halve it, giving 1:1 (vertical).
    if (sideBySide && s.stereoArrangement == OVRINVP_STEREO_ARRANGEMENT_WIDTH) {
        out.stereoAspect = 2 * shape.aspect;
        out.stereoLabel = label(shape.sideBySide[0], "(horizontal)");
    } else if (sideBySide && s.stereoArrangement == OVRINVP_STEREO_ARRANGEMENT_HEIGHT) {
        out.stereoAspect = 0.5 * shape.aspect;
        out.stereoLabel = label(shape.sideBySide[1], "(vertical)");
    } else {
        // Any other stereo output keeps the single image's aspect and ratio, labelled either
        // single channel or merged.
        out.stereoAspect = shape.aspect;
        out.stereoLabel = label(shape.ratio, s.stereoOutput == OVRINVP_STEREO_OUTPUT_SINGLE_CHANNEL
                                                 ? "(single channel)"
                                                 : "(merged)");
    }
    return out;
}

FitProposal ProposeFit(Float width, Float height, Float target, Bool fitHeight, Float maxSize) {
    FitProposal fit;
    fit.current = width / height;
    if (!(std::isfinite(target) && target > 0))
        return fit; // refused: the lens has no aspect to fit
    // Exact comparison: a size that is off by one pixel, such as 1921×1080 for 16:9, gets a
    // proposal instead of the fits message.
    if (fit.current == target) {
        fit.verdict = FitProposal::Verdict::Fits;
        return fit;
    }
    // Fitting the height keeps the width and rounds width / target to the nearest pixel: 4000 wide
    // at aspect 2 gives trunc(2000.5) = 2000. Fitting the width from a height of 1000 also gives
    // 2000.
    fit.width = fitHeight ? width : std::trunc(height * target + 0.5);
    fit.height = fitHeight ? std::trunc(width / target + 0.5) : height;
    // Both sides must lie in 2..maxSize. Otherwise the verdict stays Refused, though width and
    // height are still filled in.
    const auto usable = [maxSize](Float side) { return side >= 2 && side <= maxSize; };
    if (usable(fit.width) && usable(fit.height))
        fit.verdict = FitProposal::Verdict::Propose;
    return fit;
}
