/*
 * Converts the XY pad position into the stereo preview's latitude and longitude through the dome
 * or equirectangular mapping, and gives the pad's reset position.
 */
#include "otag_pad.h"

#include "ge_matrix.h"
#include "ovrin_geometry.h"

#include <cmath>

PreviewDirection PadPreviewDirection(Vector64 pad, Bool dome, Float domeFov, Bool domeUp) {
    Vector64 d;
    if (dome) {
        d = MatrixRotZ(-PI05) * texelToDome(pad, domeFov, false);
        if (!domeUp)
            d = MatrixRotY(-PI05) * d;
    } else {
        d = MatrixRotZ(-PI05) * geoToDome(pad);
    }
    PreviewDirection out;
    // Guards asin against a z that rounding pushes just past ±1, which would otherwise give NaN.
    out.latitude = d.z >= 1 ? PI05 : d.z <= -1 ? -PI05 : std::asin(d.z);
    out.longitude = clampRadians(std::atan2(d.y, d.x));
    if (out.longitude > PI)
        out.longitude -= PI2;
    return out;
}

Vector64 ResetPad(Vector64 pad, Bool domeUp) {
    return {0.5, domeUp ? 1.0 : 0.5, pad.z};
}
