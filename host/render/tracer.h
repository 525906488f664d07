// Ray tracing of a RenderScene through Embree: built once per frame, then traced from every
// render thread at once. One Tracer serves a whole render; each Build reuses its Embree device.
// Host-internal.
#pragma once

#include "render_color.h"
#include "render_scene.h"

#include "c4d_ray.h"

#include "ge_vector.h"

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace host {

class Tracer {
public:
    Tracer();
    ~Tracer();
    Tracer(const Tracer&) = delete;
    Tracer& operator=(const Tracer&) = delete;

    // Prepares scene for tracing, replacing whatever was built before; the tracer keeps what it
    // needs, so scene may go away afterwards. Not to be called while Trace runs. On failure
    // returns false with one sentence in error, and the tracer holds an empty scene under the
    // procedural sky.
    bool Build(const RenderScene& scene, std::string& error);

    // The colour a ray sees: a hit shape's colour lit by ambient and the directional light
    // (with its shadow), or the environment. A zero, non-finite or overflowing direction, or an
    // origin outside what the ray tracer takes (non-finite, or a coordinate beyond
    // maxOriginCoordinate), is no sample: it sees nothing (colour 0, alpha 0), whatever the lens
    // or the scene produced. Thread-safe, allocates nothing. Without geometry it is the
    // environment lookup alone, inlined into the caller.
    Rgba Trace(const Vector64& origin, const Vector64& direction) const {
        const double len2 = direction.GetSquaredLength();
        if (!(len2 > 0.0 && len2 <= maxSquaredLength) || !UsableOrigin(origin))
            return {};
        if (hasGeometry_)
            return TraceGeometry(origin, direction / std::sqrt(len2));
        if (environment_.image)
            return environment_.Look(origin, direction, toLight_);
        return environment_.Look(origin, direction / std::sqrt(len2), toLight_);
    }

    // Trace, also giving the distance along the unit direction to the surface hit (infinity
    // where the ray sees the environment or nothing).
    Rgba TraceWithDistance(const Vector64& origin, const Vector64& direction,
                           double& distance) const {
        distance = std::numeric_limits<double>::infinity();
        const double len2 = direction.GetSquaredLength();
        if (!(len2 > 0.0 && len2 <= maxSquaredLength))
            return {};
        if (hasGeometry_)
            return TraceGeometry(origin, direction / std::sqrt(len2), &distance);
        return Trace(origin, direction);
    }

    static constexpr int maxBatch = 32;

    // The largest origin coordinate traced: the ray tracer works in single precision and takes
    // coordinates up to about 1.8e18 (beyond, its ray check fails).
    static constexpr double maxOriginCoordinate = 1e18;
    static bool UsableOrigin(const Vector64& p) {
        // False for NaN too.
        return std::abs(p.x) <= maxOriginCoordinate && std::abs(p.y) <= maxOriginCoordinate &&
               std::abs(p.z) <= maxOriginCoordinate;
    }

    // True when every ray sees only the environment image: its lookups can be kept (KeptTap).
    bool SeesOnlyImage() const { return !hasGeometry_ && environment_.image != nullptr; }
    const ImagePixels* EnvironmentImage() const { return environment_.image.get(); }

    // colors[k] = Trace(rays[k].p, rays[k].v) for k < count ≤ maxBatch, the same values;
    // environment lookups of the batch first find and prefetch all their texels, so their
    // memory reads overlap. When SeesOnlyImage() and kept is not null, kept[k] gets ray k's
    // lookup, so that a later frame of an image of the same size can repeat it without the ray.
    void TraceBatch(const Ray* rays, int count, Rgba* colors, KeptTap* kept = nullptr) const {
        if (hasGeometry_ || !environment_.image) {
            for (int k = 0; k < count; ++k)
                colors[k] = Trace(rays[k].p, rays[k].v);
            return;
        }
        const ImagePixels& image = *environment_.image;
        // The directions go through the panorama mapping together, in SIMD registers; a ray
        // that sees nothing maps its zero direction there too and is then left out.
        float x[maxBatch], y[maxBatch], z[maxBatch], u[maxBatch], v[maxBatch];
        for (int k = 0; k < count; ++k) {
            x[k] = float(rays[k].v.x);
            y[k] = float(rays[k].v.y);
            z[k] = float(rays[k].v.z);
        }
        DirectionsToEquirect(x, y, z, count, u, v);
        EquirectTap taps[maxBatch];
        for (int k = 0; k < count; ++k) {
            const double len2 = rays[k].v.GetSquaredLength();
            if (!(len2 > 0.0 && len2 <= maxSquaredLength) || !UsableOrigin(rays[k].p)) {
                taps[k].p00 = nullptr;
                if (kept)
                    kept[k] = KeptTap();
                continue;
            }
            const EquirectTexels texels = EquirectTexelsAt(image.width, image.height, u[k], v[k]);
            taps[k] = {image.Pixel(texels.x0, texels.y0),
                       image.Pixel(texels.x1, texels.y0),
                       image.Pixel(texels.x0, texels.y1),
                       image.Pixel(texels.x1, texels.y1),
                       texels.tx,
                       texels.ty};
            if (kept)
                kept[k] = KeptTap::From(texels, image.width);
            // All four texels: a right neighbour lies on the next cache line one time in four.
            __builtin_prefetch(taps[k].p00);
            __builtin_prefetch(taps[k].p10);
            __builtin_prefetch(taps[k].p01);
            __builtin_prefetch(taps[k].p11);
        }
        for (int k = 0; k < count; ++k)
            colors[k] = taps[k].p00 ? BlendTap(taps[k]) : Rgba();
    }

private:
    static constexpr double maxSquaredLength = 1.79769313486231570815e+308; // largest double

    // distance, when given, receives the hit's distance (left alone where nothing is hit).
    Rgba TraceGeometry(const Vector64& origin, const Vector64& dir,
                       double* distance = nullptr) const;

    Environment environment_;
    Vector64 toLight_{0, 1, 0}; // unit vector toward the light (the sky's sun)
    bool hasGeometry_ = false;

    struct Impl; // the Embree scene and the shading data
    std::unique_ptr<Impl> impl_;
};

} // namespace host
