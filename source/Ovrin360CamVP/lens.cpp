// The lens: image position → camera-space direction → world ray, for every projection.
#include "Ovrin360CamVP.h"

#include "OvrinTag/separation_map.h"
#include "ovrin/ovrin_geometry.h"
#include "ovrin/ovrin_stereo.h"

namespace {

// One orientation stage: mirror, then turn the unit square by a multiple of 90°.
void orient(Vector64& position, const ViewCell& view) {
    const Float h = view.flipX ? 1.0 - position.x : position.x;
    const Float g = view.flipY ? 1.0 - position.y : position.y;
    switch (view.rotation) {
    case 90:
        position = Vector64(g, 1.0 - h, 0);
        break;
    case 180:
        position = Vector64(1.0 - h, 1.0 - g, 0);
        break;
    case 270:
        position = Vector64(1.0 - g, h, 0);
        break;
    default:
        position.x = h;
        position.y = g;
        break;
    }
}

// Direction through (u, v) of cube face f, in the dome-space frame (before the quarter turn).
Vector64 cubeFacePoint(Int32 f, Float u, Float v) {
    switch (f) {
    case 0:
        return {-1.0, 1.0 - 2.0 * u, 1.0 - 2.0 * v}; // left
    case 1:
        return {1.0, 2.0 * u - 1.0, 1.0 - 2.0 * v}; // right
    case 2:
        return {2.0 * u - 1.0, 2.0 * v - 1.0, -1.0}; // down
    case 3:
        return {2.0 * u - 1.0, 1.0 - 2.0 * v, 1.0}; // up
    case 4:
        return {1.0 - 2.0 * u, 1.0, 1.0 - 2.0 * v}; // back
    case 5:
        return {2.0 * u - 1.0, -1.0, 1.0 - 2.0 * v}; // front
    default:
        return {0, 0, 0};
    }
}

// Whether the normalised position lies beyond the overscan margin around the image (no ray).
inline bool beyondOverscan(const LensState& lens, const Vector64& position) {
    const Float marginU = lens.pixelSize.x * lens.overscanPixels;
    const Float marginV = lens.pixelSize.y * lens.overscanPixels;
    return position.x < -marginU || position.x > 1.0 + marginU || position.y < -marginV ||
           position.y > 1.0 + marginV;
}

// The pass's normalised image position of pixel coordinates (x, y).
inline Vector64 passPosition(const LensState& lens, Float x, Float y) {
    const Area& area = lens.renderArea;
    Vector64 position(0, 0, 0);
    divideBoth(x - area.start.x, y - area.start.y, area.width - 1, area.height - 1, position.x,
               position.y);
    return position;
}

// A mono ray: origin o (the camera's position, or a point of the cylinder's band) and direction
// dir in camera space, taken to world space by the camera's global matrix. The matrix is read in
// place, not copied (the host keeps it cached and unchanged while rays are cast). Both results
// are formed before either is stored.
inline void storeMonoRay(const LensState& lens, Ray* ray, const Vector64* o, const Vector64& dir) {
    static constexpr Matrix64 identity;
    const Matrix64& frame = lens.camera ? lens.camera->GetMg() : identity;
    Vector64 origin = o ? frame * *o : frame.offset; // offset + 0·axes is the offset
    Vector64 direction = frame.TransformVector(dir);
    ray->p = origin;
    ray->v = direction;
}

inline void storeNoRay(Ray* ray) {
    ray->p = ray->v = Vector64(0, 0, 0);
}

// The lens proper, shared by both CreateRay overloads. Forced inline: with two callers the
// compiler keeps it out of line, and the per-ray overload then passes position through memory.
[[gnu::always_inline]] inline Vector64 lensDirection(const LensState& lens, Vector64& position) {
    if (beyondOverscan(lens, position))
        return {0, 0, 0};

    if (lens.eyeShiftPixels != 0 && lens.stereoActive) {
        Float u = position.x + lens.pixelSize.x * lens.eyeShiftPixels *
                                   (lens.currentEye.channel == 0 ? -0.5 : 0.5);
        if (u < 0)
            u += 1.0;
        else if (u > 1)
            u -= 1.0;
        position.x = u;
    }

    orient(position, lens.currentFace);
    orient(position, lens.currentEye);

    if (lens.isFulldome) {
        // Not const, here and for the results in CreateRay below: GCC keeps a const vector that
        // an inlined function returns into in memory, and reads it back with a stalled load.
        Vector64 d = texelToDome(position, lens.fieldOfView, lens.domeMaskMode != 2);
        if (lens.stereoActive && lens.domeAxisUp)
            return quarterTurnX.TransformVector(d);
        return d;
    }
    if (lens.isPanorama) {
        if (lens.partialPanorama) {
            position.x = ofMap(position.x, 0, 1, lens.longitudeStart, lens.longitudeEnd, false);
            position.y =
                1.0 - ofMap(1.0 - position.y, 0, 1, lens.latitudeStart, lens.latitudeEnd, false);
        }
        return quarterTurnX.TransformVector(geoToDome(position));
    }
    if (lens.isCylindrical) {
        Vector64 geo;
        if (lens.cylinderVertical) {
            const Float lat =
                ofMap(position.y, 0, 1, 2.0 * lens.longitudeStart, 2.0 * lens.longitudeEnd, false) -
                0.5;
            position.y = lat;
            geo = Vector64(0.5, lat, 0);
        } else {
            const Float lon =
                ofMap(position.x, 0, 1, lens.longitudeStart, lens.longitudeEnd, false);
            position.x = lon;
            geo = Vector64(lon, 0.5, 0);
        }
        return quarterTurnX.TransformVector(geoToDome(geo));
    }
    if (lens.isCubemap) {
        Vector64 p = cubeFacePoint(lens.currentFace.channel, position.x, position.y);
        const Float len = p.GetLength();
        if (len != 0.0)
            p = p / len;
        return quarterTurnX.TransformVector(p);
    }
    return {0, 0, 0};
}

} // namespace

Vector64 Ovrin360CamVP::CreateRay(Vector64& position) const {
    return lensDirection(lens, position);
}

void Ovrin360CamVP::CreateRay(Ray* ray, Float x, Float y) {
    if (!lens.lensActive)
        return;
    if (lens.plainDomeRays) {
        // A plain dome pass: the general steps below, less those that leave its rays unchanged.
        Vector64 position = passPosition(lens, x, y);
        Vector64 dir(0, 0, 0);
        if (!beyondOverscan(lens, position))
            dir = texelToDome(position, lens.fieldOfView, lens.domeMaskMode != 2);
        if (dir.IsZero())
            storeNoRay(ray);
        else
            storeMonoRay(lens, ray, nullptr, dir);
        return;
    }
    // Under 2 × 2 pixels the position below would divide by zero: such an area has no rays.
    if (lens.renderArea.width < 2 || lens.renderArea.height < 2) {
        storeNoRay(ray);
        return;
    }
    Vector64 position = passPosition(lens, x, y);
    Vector64 dir = lensDirection(lens, position);
    if (dir.IsZero()) {
        storeNoRay(ray);
        return;
    }

    // The cylinder's band of origins, from the coordinates the lens left behind (so it follows
    // the flips and rotations).
    Vector64 o(0, 0, 0);
    if (lens.isCylindrical) {
        const Float half = lens.cylinderHeight / 2;
        if (lens.cylinderVertical)
            o.x = ofMap(position.x, 0, 1, -half, half, false);
        else
            o.y = ofMap(position.y, 0, 1, half, -half, false);
    }

    if (lens.stereoActive) {
        // The ray's own eye: turned by the tag's stereo axis, scaled by the separation map.
        const Float separation =
            SampleSeparationMap(lens.separationMap, dir, lens.separationShader);
        Vector64 convergencePoint, toeInAxis; // only the viewport's guide uses them
        const Matrix64 frame =
            StereoEyeMatrix(lens.eye, dir, separation, convergencePoint, toeInAxis);
        ray->p = frame * o;
        ray->v = frame.TransformVector(dir);
        return;
    }
    storeMonoRay(lens, ray, lens.isCylindrical ? &o : nullptr, dir);
}
