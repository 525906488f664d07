// Projection geometry: pure functions between image positions, directions and dome positions.
// No host calls, no state, nothing allocated; safe on every render thread.
//
// Frames: texel u runs left → right, v top → bottom, both 0..1. Dome space has +Z at the
// dome's zenith (image centre), +X toward the image's right edge, +Y toward its top edge.
#pragma once

#include "ge_matrix.h"
#include "ovrin_trig.h"

#include <cmath>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

// Linear remap of value from [inputMin, inputMax] to [outputMin, outputMax]; a degenerate
// input range (narrower than the single-precision epsilon) gives outputMin. Inline: the lens
// calls it per ray with constant input ranges, which then fold away.
inline Float ofMap(Float value, Float inputMin, Float inputMax, Float outputMin, Float outputMax,
                   Bool clamp) {
    constexpr Float epsilon = 1.1920928955078125e-07; // 2^-23, the single-precision epsilon
    if (std::fabs(inputMin - inputMax) < epsilon)
        return outputMin;
    const Float out =
        (outputMax - outputMin) * ((value - inputMin) / (inputMax - inputMin)) + outputMin;
    if (!clamp)
        return out;
    if (outputMin > outputMax) {
        if (out < outputMax)
            return outputMax;
        if (out > outputMin)
            return outputMin;
        return out;
    }
    if (out > outputMax)
        return outputMax;
    if (out < outputMin)
        return outputMin;
    return out;
}

// (a0 / b0, a1 / b1), each quotient exactly as `/` rounds it, in one packed division where the
// processor has one. The divider is the busiest unit on the per-ray path, and the compiler does
// not pair such divisions by itself.
inline void divideBoth(Float a0, Float a1, Float b0, Float b1, Float& q0, Float& q1) {
#if defined(__SSE2__) || defined(_M_X64)
    const __m128d q = _mm_div_pd(_mm_set_pd(a1, a0), _mm_set_pd(b1, b0));
    q0 = _mm_cvtsd_f64(q);
    q1 = _mm_cvtsd_f64(_mm_unpackhi_pd(q, q));
#else
    q0 = a0 / b0;
    q1 = a1 / b1;
#endif
}

// Wraps an angle into [0, 2π). Non-finite angles give NaN.
Float clampRadians(Float angle);

// The three per-ray and per-pixel mappings below are inline: out of line, their arguments and
// results went through memory on every call.

// Angular-fisheye direction of a dome-master texel: the angle from the zenith grows linearly
// with the distance from the centre, reaching fieldOfView/2 on the circle. With mask set,
// texels more than 1 % of the radius beyond the circle give (0, 0, 0).
[[gnu::always_inline]] inline Vector64 texelToDome(Vector64 texel, Float fieldOfView, Bool mask) {
    const Float a = 2.0 * texel.x - 1.0;
    const Float b = 1.0 - 2.0 * texel.y;
    const Float r = std::sqrt(a * a + b * b);
    if (r > 1.01 && mask)
        return {0, 0, 0};
    // The azimuth φ = atan2(b, a) enters only through cos φ = a/r and sin φ = b/r; using the
    // quotients saves an atan2 and a sincos per ray. At the centre φ is 0.
    const Float theta = (fieldOfView * 0.5) * r;
    Float sinTheta, cosTheta;
    ovrin::sinCos(theta, sinTheta, cosTheta);
    if (r == 0.0)
        return {sinTheta, 0.0, cosTheta};
    Float cosPhi, sinPhi;
    divideBoth(a, b, r, r, cosPhi, sinPhi);
    return {cosPhi * sinTheta, sinPhi * sinTheta, cosTheta};
}

// Direction of an equirectangular position: u the longitude fraction, v the fraction of the
// half turn from the zenith (+Z). u = 0.5 lies on −Y, u = 0.75 on +X.
[[gnu::always_inline]] inline Vector64 geoToDome(Vector64 geo) {
    const Float a = ((1.0 - geo.x) - 0.25) * PI2;
    const Float p = geo.y * PI;
    Float sinA, cosA, sinP, cosP;
    ovrin::sinCos(a, sinA, cosA);
    ovrin::sinCos(p, sinP, cosP);
    return {cosA * sinP, -(sinA * sinP), cosP};
}

// Largest squared distance whose square root still rounds to 1: √(1 + 2⁻⁵²) rounds down to 1,
// and √ of the next double, 1 + 2⁻⁵¹, rounds up. So "squared distance > this" picks exactly the
// texels whose rounded distance exceeds 1.
inline constexpr Float domeRadiusSquaredLimit = 1.0 + 0x1p-52;

// True when the texel lies strictly outside the dome circle: its distance from the centre,
// rounded to a double, exceeds 1 (a NaN distance is inside). Compared squared, without the
// square root, with the same result for every texel.
inline Bool domeMasked(Vector64 texel) {
    const Float a = 2.0 * texel.x - 1.0;
    const Float b = 1.0 - 2.0 * texel.y;
    return a * a + b * b > domeRadiusSquaredLimit;
}

// Inverse of an affine matrix; the identity when its 3×3 part is singular.
Matrix64 operator~(const Matrix64& m);

// MatrixRotX(±π/2) as constants, with the C library's cos(π/2) = 6.123233995736766e-17 in
// place: the quarter turns between the dome/geo frames and camera space, applied per ray.
inline constexpr Float cosQuarterTurn = 6.123233995736766e-17;
inline constexpr Matrix64 quarterTurnX{
    {0, 0, 0}, {1, 0, 0}, {0, cosQuarterTurn, -1.0}, {0, 1.0, cosQuarterTurn}};
inline constexpr Matrix64 quarterTurnBackX{
    {0, 0, 0}, {1, 0, 0}, {0, cosQuarterTurn, 1.0}, {0, -1.0, cosQuarterTurn}};
