/*
 * Turns a RenderScene into an Embree scene and shades single rays against it. Build checks the
 * input and keeps the environment, ambient and light. It attaches spheres as analytic user
 * geometry and boxes, planes and meshes as world-space triangles, recording each geometry's colour
 * at its Embree id. TraceGeometry casts one ray: a miss returns the environment's lookup, and a
 * hit returns the colour times the ambient, plus the light's share when a shadow ray reaches the
 * light unblocked. Build must succeed before tracing, and a new Build replaces the old scene.
 */
#include "tracer.h"

#include "ge_matrix.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>

namespace host {

namespace {

constexpr float infinity = std::numeric_limits<float>::infinity();

// Whether m inverts to a usable matrix: a finite determinant clear of zero. The host's
// MatrixInverse turns only an exact zero into the identity, which a sphere must not get.
bool Invertible(const Matrix64& m) {
    // The determinant is the triple product of the three axes; the offset does not enter it.
    const double det = Dot(m.axisX, Cross(m.axisY, m.axisZ));
    // A NaN determinant fails the first comparison, and an infinite one fails the second.
    return std::abs(det) > 1e-300 && std::isfinite(det);
}

// A sphere as a unit sphere under a transform, intersected analytically (an Embree user
// geometry), so scaled and squashed spheres come out exact.
struct SphereShape {
    Matrix64 worldFromUnit;
    Matrix64 unitFromWorld;
    // Set once the matrices are written. Embree asks for bounds on oneTBB's worker threads,
    // whose hand-over ThreadSanitizer cannot see; this release/acquire pair it can.
    std::atomic<bool> ready{false};

    // Nearest hit with t in (tnear, tfar): its t and world-space normal (not unit length).
    bool Intersect(const Vector64& org, const Vector64& dir, double tnear, double tfar, double& t,
                   Vector64& normal) const {
        // Only the origin and direction move into unit space, and the direction keeps its scaling,
        // so t names the same point on the ray in both spaces.
        const Vector64 o = unitFromWorld * org;
        const Vector64 d = unitFromWorld.TransformVector(dir);
        // With the ray o + t·d and the unit sphere |p|² = 1, this solves a·t² + 2b·t + c = 0 with
        // half of b: t = (−b ± √(b² − a·c)) / a. For o = (0, 0, −3) and d = (0, 0, 1): a = 1, b =
        // −3, c = 8, disc = 1, roots 2 and 4.
        const double a = Dot(d, d), b = Dot(o, d), c = Dot(o, o) - 1.0;
        const double disc = b * b - a * c;
        // Written as !(disc >= 0) so that a NaN discriminant also misses; a zero-length direction
        // has no hit.
        if (!(disc >= 0.0) || a == 0.0)
            return false;
        const double root = std::sqrt(disc);
        t = (-b - root) / a;
        // The near root is taken when it lies in the interval; otherwise the far root is tried, as
        // when the origin is inside the sphere.
        if (!(t > tnear && t < tfar)) {
            t = (-b + root) / a;
            if (!(t > tnear && t < tfar))
                return false;
        }
        // Normals go to world space through the inverse transpose.
        const Vector64 n = o + d * t;
        normal = {Dot(unitFromWorld.axisX, n), Dot(unitFromWorld.axisY, n),
                  Dot(unitFromWorld.axisZ, n)};
        return true;
    }
};

void SphereBounds(const RTCBoundsFunctionArguments* args) {
    // The acquire load below pairs with the release store in Build, so this thread sees the
    // matrices that were written before it.
    const auto* s = static_cast<const SphereShape*>(args->geometryUserPtr);
    (void)s->ready.load(std::memory_order_acquire);
    Vector64 lo(std::numeric_limits<double>::infinity()), hi(-lo.x);
    // The unit sphere fits in the cube from −1 to 1, so the box around the cube's eight
    // transformed corners encloses the transformed sphere.
    for (int corner = 0; corner < 8; ++corner) {
        const Vector64 p = s->worldFromUnit *
                           Vector64(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    RTCBounds* b = args->bounds_o;
    // Each bound steps one float outward, so rounding from double to float never cuts off part of
    // the sphere.
    b->lower_x = std::nextafter(float(lo.x), -infinity);
    b->lower_y = std::nextafter(float(lo.y), -infinity);
    b->lower_z = std::nextafter(float(lo.z), -infinity);
    b->upper_x = std::nextafter(float(hi.x), infinity);
    b->upper_y = std::nextafter(float(hi.y), infinity);
    b->upper_z = std::nextafter(float(hi.z), infinity);
}

Vector64 RayOrigin(RTCRayN* ray, unsigned n, unsigned i) {
    return {RTCRayN_org_x(ray, n, i), RTCRayN_org_y(ray, n, i), RTCRayN_org_z(ray, n, i)};
}
Vector64 RayDirection(RTCRayN* ray, unsigned n, unsigned i) {
    return {RTCRayN_dir_x(ray, n, i), RTCRayN_dir_y(ray, n, i), RTCRayN_dir_z(ray, n, i)};
}

void SphereIntersect(const RTCIntersectFunctionNArguments* args) {
    const auto* s = static_cast<const SphereShape*>(args->geometryUserPtr);
    const unsigned n = args->N;
    RTCRayN* ray = RTCRayHitN_RayN(args->rayhit, n);
    RTCHitN* hit = RTCRayHitN_HitN(args->rayhit, n);
    for (unsigned i = 0; i < n; ++i) {
        // Embree marks the active rays of the packet with −1 in valid; the other rays are left
        // alone.
        if (args->valid[i] != -1)
            continue;
        double t;
        Vector64 normal;
        if (!s->Intersect(RayOrigin(ray, n, i), RayDirection(ray, n, i), RTCRayN_tnear(ray, n, i),
                          RTCRayN_tfar(ray, n, i), t, normal))
            continue;
        // Lowering tfar to this hit means later candidates count only when they are nearer.
        RTCRayN_tfar(ray, n, i) = float(t);
        RTCHitN_Ng_x(hit, n, i) = float(normal.x);
        RTCHitN_Ng_y(hit, n, i) = float(normal.y);
        RTCHitN_Ng_z(hit, n, i) = float(normal.z);
        // The sphere gives no surface parameters, so u and v stay 0.
        RTCHitN_u(hit, n, i) = 0.0f;
        RTCHitN_v(hit, n, i) = 0.0f;
        RTCHitN_primID(hit, n, i) = args->primID;
        RTCHitN_geomID(hit, n, i) = args->geomID;
        // The instance id is taken from the intersect context, so the hit reports the instance the
        // sphere was reached through.
        RTCHitN_instID(hit, n, i, 0) = args->context->instID[0];
    }
}

void SphereOccluded(const RTCOccludedFunctionNArguments* args) {
    const auto* s = static_cast<const SphereShape*>(args->geometryUserPtr);
    const unsigned n = args->N;
    for (unsigned i = 0; i < n; ++i) {
        if (args->valid[i] != -1)
            continue;
        double t;
        Vector64 normal;
        if (s->Intersect(RayOrigin(args->ray, n, i), RayDirection(args->ray, n, i),
                         RTCRayN_tnear(args->ray, n, i), RTCRayN_tfar(args->ray, n, i), t, normal))
            RTCRayN_tfar(args->ray, n, i) = -infinity; // Embree's mark for "occluded"
    }
}

// Corners and triangles of the shapes that are triangle meshes, in object space.
struct LocalMesh {
    std::vector<Vector64> points;
    std::vector<std::array<Int32, 3>> triangles;
};

LocalMesh BoxMesh(const Vector64& size) {
    const Vector64 h = size * 0.5;
    LocalMesh m;
    // Corner bits select the sign per axis: corner 5 (binary 101) is (+x, −y, +z).
    for (int corner = 0; corner < 8; ++corner)
        m.points.push_back(
            {corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z});
    // Two triangles per face; corner index bits are x, y, z.
    m.triangles = {{0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}, {0, 1, 5}, {0, 5, 4},
                   {2, 6, 7}, {2, 7, 3}, {0, 4, 6}, {0, 6, 2}, {1, 3, 7}, {1, 7, 5}};
    return m;
}

LocalMesh PlaneMesh(double width, double depth) {
    const double x = width * 0.5, z = depth * 0.5;
    // Two triangles in the y = 0 plane, centred on the origin.
    return {{{-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}}, {{{0, 1, 2}}, {{0, 2, 3}}}};
}

bool IsBlack(const Vector32& c) {
    // Written with >, so negative and NaN components count as black.
    return !(c.x > 0.0f || c.y > 0.0f || c.z > 0.0f);
}

} // namespace

struct Tracer::Impl {
    RTCDevice device = nullptr;
    RTCScene scene = nullptr; // null when there is nothing to hit
    std::mutex errorLock;     // Embree may report from its build threads
    std::string deviceError;  // the last message of Embree's error callback

    std::vector<Vector32> colors;                // by Embree geometry id
    std::unique_ptr<SphereShape[]> sphereShapes; // the user data of the sphere geometries
    Vector32 lightColor{0, 0, 0};
    Vector32 ambient{0, 0, 0};
    bool hasLight = false;

    ~Impl() {
        ReleaseScene();
        if (device)
            rtcReleaseDevice(device);
    }

    // Drops the scene together with the colours and sphere shapes it refers to through ids and
    // user data.
    void ReleaseScene() {
        if (scene)
            rtcReleaseScene(scene);
        scene = nullptr;
        colors.clear();
        sphereShapes.reset();
    }

    bool EnsureDevice(std::string& error) {
        // The device is made once and kept across builds; only the scene is rebuilt.
        if (device)
            return true;
        device = rtcNewDevice(nullptr);
        if (!device) {
            error = "cannot start the ray tracer (Embree error " +
                    std::to_string(int(rtcGetDeviceError(nullptr))) + ")";
            return false;
        }
        // The callback may run on Embree's build threads, hence the lock; it keeps only the latest
        // message.
        rtcSetDeviceErrorFunction(
            device,
            [](void* user, RTCError, const char* message) {
                Impl& im = *static_cast<Impl*>(user);
                std::lock_guard<std::mutex> lock(im.errorLock);
                im.deviceError = message ? message : "unknown error";
            },
            this);
        return true;
    }

    // The message Embree reported since the last call, cleared.
    std::string TakeDeviceError() {
        std::lock_guard<std::mutex> lock(errorLock);
        std::string message;
        message.swap(deviceError);
        return message;
    }

    void AttachTriangles(const std::vector<Vector64>& points,
                         const std::vector<std::array<Int32, 3>>& triangles,
                         const Matrix64& worldFromObject, const Vector32& color) {
        RTCGeometry g = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        // Embree allocates and holds both buffers; the points are moved to world space in double
        // precision before rounding to float.
        auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
            g, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), points.size()));
        auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            g, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), triangles.size()));
        if (vertices && indices) {
            for (size_t i = 0; i < points.size(); ++i) {
                const Vector64 p = worldFromObject * points[i];
                vertices[3 * i] = float(p.x);
                vertices[3 * i + 1] = float(p.y);
                vertices[3 * i + 2] = float(p.z);
            }
            for (size_t i = 0; i < triangles.size(); ++i)
                for (int k = 0; k < 3; ++k)
                    indices[3 * i + size_t(k)] = unsigned(triangles[i][size_t(k)]);
        }
        // When a buffer cannot be made, the geometry is still committed and attached; the message
        // Embree reports is picked up after the scene commit.
        Attach(g, color);
    }

    void Attach(RTCGeometry g, const Vector32& color) {
        // The geometry id is the index its colour gets in colors, so TraceGeometry finds the
        // colour by geomID.
        rtcCommitGeometry(g);
        rtcAttachGeometryByID(scene, g, unsigned(colors.size()));
        // The scene keeps its own reference, so releasing the local one does not free the
        // geometry.
        rtcReleaseGeometry(g);
        colors.push_back(color);
    }
};

namespace {

// Rejects any triangle index below zero or past the mesh's points before a buffer is filled with
// it.
bool CheckMeshes(const RenderScene& scene, std::string& error) {
    for (size_t m = 0; m < scene.meshes.size(); ++m) {
        const SceneMesh& mesh = scene.meshes[m];
        for (const auto& tri : mesh.triangles)
            for (Int32 index : tri)
                if (index < 0 || size_t(index) >= mesh.points.size()) {
                    error = "mesh " + std::to_string(m) + " refers to point " +
                            std::to_string(index) + " but has " +
                            std::to_string(mesh.points.size()) + " points";
                    return false;
                }
    }
    return true;
}

} // namespace

Tracer::Tracer() : impl_(std::make_unique<Impl>()) {}
Tracer::~Tracer() = default;

bool Tracer::Build(const RenderScene& scene, std::string& error) {
    Impl& im = *impl_;
    // Everything is reset before the checks, so a failed Build leaves no scene and a default
    // environment.
    im.ReleaseScene();
    hasGeometry_ = false;
    environment_ = Environment{};
    toLight_ = {0, 1, 0};
    im.hasLight = false;
    // The RGBA floats must number width × height × 4; a 4 × 2 image needs 32.
    if (scene.environment.image &&
        (scene.environment.image->width <= 0 || scene.environment.image->height <= 0 ||
         scene.environment.image->rgba.size() != size_t(scene.environment.image->width) *
                                                     size_t(scene.environment.image->height) * 4)) {
        error = "the environment image has no pixels";
        return false;
    }
    if (!CheckMeshes(scene, error))
        return false;

    environment_ = scene.environment;
    im.ambient = scene.ambient;
    // The light's direction is the way its light travels, so the way to the light is its negation.
    const Vector64 toLight = -scene.light.direction.GetNormalized();
    // A negation that is zero or not finite leaves toLight_ at (0, 1, 0), which still serves
    // environment lookups, and leaves hasLight false.
    const bool lightUsable = !toLight.IsZero() && std::isfinite(Dot(toLight, toLight));
    if (lightUsable)
        toLight_ = toLight;
    im.lightColor = scene.light.color;
    // A black or negative light is skipped, so TraceGeometry casts no shadow rays for it.
    im.hasLight = lightUsable && !IsBlack(scene.light.color);

    const size_t shapeCount =
        scene.spheres.size() + scene.boxes.size() + scene.planes.size() + scene.meshes.size();
    if (shapeCount == 0)
        return true; // rays see the environment only; no Embree scene needed
    if (!im.EnsureDevice(error))
        return false;

    // Clears any old message so that only errors from this build are reported after the commit.
    im.TakeDeviceError();
    im.scene = rtcNewScene(im.device);
    // The robust flag asks Embree to avoid optimisations that reduce arithmetic accuracy.
    rtcSetSceneFlags(im.scene, RTC_SCENE_FLAG_ROBUST);
    im.colors.reserve(shapeCount);

    // The array is sized once and never grows, so the user-data pointers handed to Embree stay
    // valid until ReleaseScene.
    im.sphereShapes = std::make_unique<SphereShape[]>(scene.spheres.size());
    for (size_t i = 0; i < scene.spheres.size(); ++i) {
        const SceneSphere& s = scene.spheres[i];
        SphereShape& shape = im.sphereShapes[i];
        // This matrix has zero offset and axes of length radius and is applied first, so the unit
        // sphere grows to the radius before the object's transform moves it.
        const Matrix64 scale({0, 0, 0}, {s.radius, 0, 0}, {0, s.radius, 0}, {0, 0, s.radius});
        shape.worldFromUnit = s.transform * scale;
        // A skipped sphere takes no geometry id, so the ids stay dense.
        if (!(s.radius > 0.0) || !Invertible(shape.worldFromUnit))
            continue; // no volume, nothing to see
        shape.unitFromWorld = MatrixInverse(shape.worldFromUnit);
        // Published after the matrices, so SphereBounds on another thread reads them complete.
        shape.ready.store(true, std::memory_order_release);
        RTCGeometry g = rtcNewGeometry(im.device, RTC_GEOMETRY_TYPE_USER);
        // One primitive per geometry: the sphere is the whole geometry.
        rtcSetGeometryUserPrimitiveCount(g, 1);
        rtcSetGeometryUserData(g, &shape);
        rtcSetGeometryBoundsFunction(g, SphereBounds, nullptr);
        rtcSetGeometryIntersectFunction(g, SphereIntersect);
        rtcSetGeometryOccludedFunction(g, SphereOccluded);
        im.Attach(g, s.color);
    }
    for (const SceneBox& b : scene.boxes) {
        const LocalMesh box = BoxMesh(b.size);
        im.AttachTriangles(box.points, box.triangles, b.transform, b.color);
    }
    for (const ScenePlane& p : scene.planes) {
        const LocalMesh plane = PlaneMesh(p.width, p.depth);
        im.AttachTriangles(plane.points, plane.triangles, p.transform, p.color);
    }
    // Meshes without triangles attach nothing.
    for (const SceneMesh& m : scene.meshes)
        if (!m.triangles.empty())
            im.AttachTriangles(m.points, m.triangles, m.transform, m.color);

    rtcCommitScene(im.scene);
    const std::string message = im.TakeDeviceError();
    // Either the device's error code or a message from the callback fails the build, and the
    // partial scene is released.
    if (rtcGetDeviceError(im.device) != RTC_ERROR_NONE || !message.empty()) {
        error = "cannot build the scene for ray tracing: " +
                (message.empty() ? std::string("Embree failed") : message);
        im.ReleaseScene();
        environment_ = Environment{};
        return false;
    }
    hasGeometry_ = true;
    return true;
}

Rgba Tracer::TraceGeometry(const Vector64& origin, const Vector64& dir, double* distance) const {
    const Impl& im = *impl_;
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit rh;
    rh.ray.org_x = float(origin.x);
    rh.ray.org_y = float(origin.y);
    rh.ray.org_z = float(origin.z);
    // The ray starts at its origin with tnear 0 and reaches to infinity, and all mask bits are set
    // so every geometry is tested.
    rh.ray.tnear = 0.0f;
    rh.ray.dir_x = float(dir.x);
    rh.ray.dir_y = float(dir.y);
    rh.ray.dir_z = float(dir.z);
    rh.ray.time = 0.0f;
    rh.ray.tfar = infinity;
    rh.ray.mask = ~0u;
    rh.ray.id = 0;
    rh.ray.flags = 0;
    // geomID starts invalid so that a miss can be recognised after rtcIntersect1.
    rh.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rh.hit.instID[0] = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(im.scene, &context, &rh);
    if (rh.hit.geomID == RTC_INVALID_GEOMETRY_ID)
        return environment_.Look(origin, dir, toLight_);
    // tfar now holds the hit distance in multiples of dir's length.
    if (distance)
        *distance = double(rh.ray.tfar);

    // Two-sided: the normal faces the viewer.
    Vector64 normal = Vector64(rh.hit.Ng_x, rh.hit.Ng_y, rh.hit.Ng_z).GetNormalized();
    if (Dot(normal, dir) > 0.0)
        normal = -normal;
    // Geometry ids index colors directly, as Attach assigned them.
    const Vector32& albedo = im.colors[rh.hit.geomID];
    Vector32 light = im.ambient;
    const double facing = Dot(normal, toLight_);
    // Light counts only where the surface faces it; with both vectors unit length, facing is the
    // cosine of the angle between them.
    if (im.hasLight && facing > 0.0) {
        // Shadow ray from just off the surface, the offset scaled to the float precision of
        // the hit position.
        const Vector64 hit = origin + dir * double(rh.ray.tfar);
        // For a hit at (2000, 5, 0), the scale is 2000 and the shadow ray starts 0.2 along the
        // normal; near the origin, the offset stays 1e-4.
        const double scale = std::max({1.0, std::abs(hit.x), std::abs(hit.y), std::abs(hit.z)});
        const Vector64 from = hit + normal * (1e-4 * scale);
        RTCRay shadow;
        shadow.org_x = float(from.x);
        shadow.org_y = float(from.y);
        shadow.org_z = float(from.z);
        shadow.tnear = 0.0f;
        shadow.dir_x = float(toLight_.x);
        shadow.dir_y = float(toLight_.y);
        shadow.dir_z = float(toLight_.z);
        shadow.time = 0.0f;
        shadow.tfar = infinity;
        shadow.mask = ~0u;
        shadow.id = 0;
        shadow.flags = 0;
        rtcInitIntersectContext(&context);
        rtcOccluded1(im.scene, &context, &shadow);
        // rtcOccluded1 sets tfar to −∞ when anything blocks the way; otherwise tfar stays infinite
        // and the light adds its colour times the facing cosine.
        if (shadow.tfar >= 0.0f)
            light += im.lightColor * float(facing);
    }
    // Alpha is 1 at every hit.
    return {albedo.x * light.x, albedo.y * light.y, albedo.z * light.z, 1.0f};
}

} // namespace host
