#include "ovrin_stereo_map.h"

#include "OvrinTag/otag_ids.h"
#include "ovrin_geometry.h"
#include "ovrin_trig.h"

#include <cmath>

SeparationMapSettings ReadSeparationMapSettings(const BaseContainer* tag) {
    SeparationMapSettings s;
    if (!tag)
        return s;
    s.enabled = tag->GetBool(OVRINTAG_SEPARATION_MAP);
    s.domeMaster = tag->GetInt32(OVRINTAG_PROJECTION) == OVRINTAG_PROJECTION_DOME &&
                   tag->GetInt32(OVRINTAG_DOME_AXIS) == OVRINTAG_DOME_AXIS_UP;
    s.fieldOfView = tag->GetFloat(OVRINTAG_DOME_FOV);
    return s;
}

Vector64 SeparationMapPosition(const SeparationMapSettings& settings, const Vector64& dir) {
    const Vector64 d = quarterTurnBackX.TransformVector(dir); // back to the geo / dome frame
    if (settings.domeMaster) {
        // Dome-master position, v counted upward from the bottom edge.
        const Float theta = std::atan2(std::sqrt(d.x * d.x + d.y * d.y), d.z);
        const Float phi = std::atan2(d.y, d.x);
        const Float r = theta / (settings.fieldOfView * 0.5);
        Float sinPhi, cosPhi;
        ovrin::sinCos(phi, sinPhi, cosPhi);
        return {(r * cosPhi + 1.0) * 0.5, (r * sinPhi + 1.0) * 0.5, 0.5};
    }
    // Equirectangular position, a quarter turn ahead of the panorama lens: u from the azimuth
    // about the zenith, v = θ/π from the zenith down (both quotients as products).
    constexpr Float inv2Pi = 1.0 / PI2, invPi = 1.0 / PI;
    const Float a = std::atan2(d.x, d.y) * inv2Pi - 0.25;
    Float u = 1.0 - a;
    if (1.0 < u)
        u -= 1.0;
    const Float theta = d.z >= 1.0 ? 0.0 : (d.z <= -1.0 ? PI : std::acos(d.z));
    return {u, 1.0 - (1.0 - theta * invPi), 0.0};
}
