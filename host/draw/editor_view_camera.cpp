// Where the editor view looks from: a placed editor camera, the linked scene camera, or the
// editor camera framing the scene.
#include "editor_view.h"

#include "c4d_basedocument.h"
#include "c4d_basedraw.h"
#include "c4d_basetag.h"
#include "document_scene.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// The framing view's direction from what it looks at: 35° to the left of the scene's −Z side
// and 30° above it.
const Vector64 framingDirection(-std::sin(0.6109) * std::cos(0.5236), std::sin(0.5236),
                                -std::cos(0.6109) * std::cos(0.5236));

// Room around a tagged camera for its preview (the surface its lens covers).
constexpr double previewRoom = 105.0;

void addCorners(std::vector<Vector64>& points, const Matrix64& m, const Vector64& half) {
    for (int corner = 0; corner < 8; ++corner)
        points.push_back(m * Vector64(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                                      corner & 4 ? half.z : -half.z));
}

// Points whose bounds frame the scene: the corners around its spheres, boxes and meshes (its
// planes are floors, far larger than what stands on them) and around every tagged camera.
std::vector<Vector64> framedPoints(const BaseDocument& doc, const RenderScene& scene) {
    std::vector<Vector64> points;
    for (const SceneSphere& s : scene.spheres)
        addCorners(points, s.transform, Vector64(s.radius, s.radius, s.radius));
    for (const SceneBox& b : scene.boxes)
        addCorners(points, b.transform, b.size * 0.5);
    for (const SceneMesh& m : scene.meshes)
        for (const Vector64& p : m.points)
            points.push_back(m.transform * p);
    FirstObjectWhere(doc.GetFirstObject(), [&](const BaseObject* op) {
        if (op->GetTag(ovrinTagType))
            addCorners(points, MatrixMove(op->GetMg().offset),
                       Vector64(previewRoom, previewRoom, previewRoom));
        return false;
    });
    return points;
}

Matrix64 framingMatrix(const std::vector<Vector64>& points, const ViewCamera& camera) {
    if (points.empty())
        return LookAt(framingDirection * 400.0, Vector64());
    Vector64 lo = points.front(), hi = lo;
    for (const Vector64& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const Vector64 centre = (lo + hi) * 0.5;
    double radius = 1.0;
    for (const Vector64& p : points)
        radius = std::max(radius, (p - centre).GetLength());
    // Far enough for the bounding sphere to fit the narrower of the two angles of view.
    const double halfWidth = 0.5 * pinholeApertureMm / camera.focalMm;
    const double halfHeight = halfWidth * double(camera.height) / double(camera.width);
    const double halfAngle = std::atan(std::min(halfWidth, halfHeight));
    const double distance = 1.05 * radius / std::sin(halfAngle);
    return LookAt(centre + framingDirection * distance, centre);
}

} // namespace

Matrix64 LookAt(const Vector64& from, const Vector64& to) {
    const Vector64 z = (to - from).GetNormalized();
    Vector64 x = Cross(Vector64(0, 1, 0), z);
    if (x.GetSquaredLength() < 1e-12)
        x = Cross(Vector64(0, 0, 1), z);
    x = x.GetNormalized();
    return {from, x, Cross(z, x), z};
}

bool PlaceViewCamera(BaseDocument* doc, const EditorViewJob& job, ViewCamera& camera,
                     std::string& error) {
    BaseDraw* bd = doc ? doc->GetActiveBaseDraw() : nullptr;
    if (!bd) {
        error = "the scene has no editor view";
        return false;
    }
    if (job.width < 1 || job.height < 1) {
        error = "the view size " + std::to_string(job.width) + " x " + std::to_string(job.height) +
                " has no pixels";
        return false;
    }
    camera.width = job.width;
    camera.height = job.height;
    CameraObject* editor = bd->GetEditorCamera();
    BaseObject* scene = job.placed ? nullptr : bd->GetSceneCamera(doc);
    if (job.placed) {
        if ((job.to - job.from).GetSquaredLength() == 0.0) {
            error = "the view cannot look from a point to the same point";
            return false;
        }
        bd->SetSceneCamera(nullptr);
        editor->SetMl(LookAt(job.from, job.to));
    }
    if (scene) {
        camera.worldFromCamera = scene->GetMg();
        if (scene->GetType() == Ocamera)
            camera.focalMm = scene->GetDataInstance()->GetFloat(CAMERA_FOCUS, 36.0);
    } else {
        camera.focalMm = editor->GetFocus() > 0 ? editor->GetFocus() : 36.0;
        if (!job.placed) {
            RenderScene shapes;
            if (!DocumentToRenderScene(*doc, shapes, error))
                return false;
            editor->SetMl(framingMatrix(framedPoints(*doc, shapes), camera));
        }
        camera.worldFromCamera = editor->GetMg();
    }
    if (!(camera.focalMm > 0.0)) {
        error = "the view's camera has no focal length";
        return false;
    }
    camera.cameraFromWorld = MatrixInverse(camera.worldFromCamera);
    return true;
}

} // namespace host
