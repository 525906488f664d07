// The tag's viewport drawing: the surface the lens covers around the camera, and with stereo on
// the eyes for the preview direction, placed by the render effect's own stereo cameras and eye
// geometry so that the preview and the render cannot disagree.
#include "OvrinTag.h"

#include "Ovrin360CamVP/Ovrin360CamVP.h"
#include "Ovrin360CamVP/render_effect_state.h"
#include "OvrinTag/otag_ids.h"
#include "OvrinTag/separation_map.h"
#include "c4d_basedocument.h"
#include "c4d_basedraw.h"
#include "c4d_basetag.h"
#include "c4d_renderdata.h"
#include "c4d_videopostdata.h"
#include "ovrin/ovrin_stereo.h"

#include <cmath>

namespace {

const Vector previewColor(0.8, 0.7, 0.0);
constexpr Float previewRadius = 70; // dome, panorama and cube
constexpr Float previewPointSize = 2.0;
constexpr Int32 skinTransparency = -240;
const Vector markerSize(5, 5, 5); // the spheres marking the camera and the eyes
constexpr Int32 directionWidth = 5;
constexpr Float directionLength = 20;
constexpr Int32 convergenceWidth = 1;
const Vector cameraColor(1, 1, 1);
const Vector eyeColors[2] = {Vector(1, 0, 0), Vector(0, 1, 1)}; // left, right

enum class PreviewShape { Surface, Cube };

struct Preview {
    PreviewShape shape = PreviewShape::Cube;
    Matrix matrix;                // mesh frame → world
    Float radius = previewRadius; // of the surface drawn
};

// The kind of surface a projection previews as. The R20 edition shows everything but the
// panorama as the dome.
Int32 previewProjection(Int32 projection) {
#if OVRIN_EDITION >= 20
    return projection == OVRINTAG_PROJECTION_PANORAMA ? projection : OVRINTAG_PROJECTION_DOME;
#else
    return projection;
#endif
}

// Builds (or keeps) the camera's coverage surface in mesh and says where it goes. The meshes
// are centred on their own +z; for the dome that is the camera's view axis, the panorama and
// the cylinder stand up along the camera's y.
Preview buildPreview(OvrinDomePolygon& mesh, const BaseContainer& data, Int32 projection,
                     const Matrix& mg) {
    Preview p;
    switch (previewProjection(projection)) {
    case OVRINTAG_PROJECTION_DOME:
        mesh.makeSphere(previewRadius, PI2, PI05 - data.GetFloat(OVRINTAG_DOME_FOV) / 2, PI05,
                        previewColor, true);
        p.shape = PreviewShape::Surface;
        p.matrix = mg;
        break;
    case OVRINTAG_PROJECTION_PANORAMA:
        if (data.GetBool(OVRINTAG_PANORAMA_PARTIAL))
            mesh.makeSphere(previewRadius, data.GetFloat(OVRINTAG_PANORAMA_HFOV),
                            data.GetFloat(OVRINTAG_PANORAMA_LAT_MIN),
                            data.GetFloat(OVRINTAG_PANORAMA_LAT_MAX), previewColor, false);
        else
            mesh.makeSphere(previewRadius, PI2, -PI05, PI05, previewColor, false);
        p.shape = PreviewShape::Surface;
        p.matrix = mg * MatrixRotX(PI05);
        break;
#if OVRIN_EDITION < 20
    case OVRINTAG_PROJECTION_CYLINDRICAL:
        p.radius = data.GetFloat(OVRINTAG_CYLINDER_RADIUS);
        mesh.makeCylinder(p.radius, data.GetFloat(OVRINTAG_CYLINDER_FOV),
                          data.GetFloat(OVRINTAG_CYLINDER_HEIGHT), previewColor);
        p.shape = PreviewShape::Surface;
        p.matrix = mg * MatrixRotX(PI05);
        if (data.GetInt32(OVRINTAG_CYLINDER_ORIENTATION) == OVRINTAG_CYLINDER_VERTICAL)
            p.matrix = p.matrix * MatrixRotY(PI05);
        break;
#endif
    default: // cubemap
        p.matrix = mg;
        break;
    }
    return p;
}

// The viewing direction of the stereo preview in the camera's frame (y up, longitude 0 along
// +z).
Vector previewDirection(const BaseContainer& data) {
    const Float lat = data.GetFloat(OVRINTAG_STEREO_PREVIEW_LATITUDE);
    const Float lon = data.GetFloat(OVRINTAG_STEREO_PREVIEW_LONGITUDE);
    const Vector d(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
    const Float len = d.GetLength();
    return len != 0 ? d * (1.0 / len) : d;
}

// A marker sphere at the origin of the current drawing matrix with its direction line along d.
void drawMarker(BaseDraw* bd, const Vector& color, const Vector& d) {
    const Vector o;
    bd->SetPen(color);
    bd->DrawSphere(o, markerSize, color, 0);
    bd->SetDrawParam(DRAW_PARAMETER_LINEWIDTH, GeData(directionWidth));
    bd->DrawLine(o, o + d * directionLength, NOCLIP_D);
}

// The stereo preview: the camera marker and its direction, the line to the convergence point,
// and the two eyes as the render effect places them for the direction d.
void drawStereoPreview(OvrinTag& self, BaseTag* tag, BaseObject* op, BaseDraw* bd,
                       BaseDocument* doc, RenderData* rd, const Matrix& mg, Int32 projection,
                       Float radius) {
    const BaseContainer& data = *tag->GetDataInstance();
    BaseVideoPost* vp = self.GetOvrinVideoPost(doc, true);
    VideoPostData* effect = vp ? vp->GetVideoPostData() : nullptr;

    const Vector d = previewDirection(data);
    const Bool up = IsFulldomeAxis(&data);
    const Bool forwardDome = previewProjection(projection) == OVRINTAG_PROJECTION_DOME && !up;
    const Matrix cameraFrame = up ? mg * MatrixRotX(-PI05) : mg;
    bd->SetMatrix_Matrix(op, cameraFrame);
    const Vector o;
    drawMarker(bd, cameraColor, d);

    const Float sep = data.GetFloat(OVRINTAG_STEREO_EYE_SEPARATION);
    Vector64 convergencePoint;
    Bool showConvergence = false;
    if (sep > 0 && data.GetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE) != 0) {
        const Float conv = data.GetFloat(OVRINTAG_STEREO_CONVERGENCE);
        convergencePoint = o + d * conv;
        if (conv > 0) {
            bd->SetDrawParam(DRAW_PARAMETER_LINEWIDTH, GeData(convergenceWidth));
            bd->DrawLine(o, convergencePoint, NOCLIP_D);
            showConvergence = true;
        }
    }
    if (!effect)
        return;

    // The render's own stereo settings, eyes and separation map.
    LensState lens;
    PrepareLens(lens, data, *vp->GetDataInstance(), true);
    InitShader(&data, doc);
    const Float s = SampleSeparationMap(lens.separationMap, d, nullptr);
    FreeShader();
    const Int32 n = effect->StereoGetCameraCountRenderer(vp, doc, rd);
    if (!(s > 0 && n >= 2))
        return;

    for (Int32 i = 0; i < 2; ++i) {
        StereoCameraInfo info;
        if (!effect->StereoGetCameraInfo(vp, doc, bd, rd, i, info))
            continue; // no such eye: nothing to place
        // The effect places the eyes of the camera it renders; any other tagged camera's eyes
        // sit the same way about that camera.
        if (static_cast<Ovrin360CamVP*>(effect)->camera != op)
            info.m = EyeCameraMatrix(mg, sep, i);
        const StereoEye eye = PrepareStereoEye(mg, info, lens.stereoAxis, lens.domeAxisUp,
                                               lens.convergenceDistance, lens.eyeSeparation);
        Vector64 toeInAxis;
        const Matrix eyeFrame = StereoEyeMatrix(eye, d, s, convergencePoint, toeInAxis);
        const Matrix m3 = forwardDome ? eyeFrame * MatrixRotX(PI05) : eyeFrame;
        const Vector toConvergence = mg * convergencePoint - m3.offset;
        bd->SetMatrix_Matrix(op, forwardDome ? m3 * MatrixRotX(-PI05) : m3);
        drawMarker(bd, eyeColors[i], d);
        if (!showConvergence)
            continue;
        bd->SetDrawParam(DRAW_PARAMETER_LINEWIDTH, GeData(convergenceWidth));
        bd->DrawLine(o, o + d * toConvergence.GetLength(), NOCLIP_D);
        // The mark across the convergence plane, square to the eye's toe-in axis.
        Vector w = RotAxisToMatrix(convergencePoint, PI05).TransformVector(toeInAxis);
        const Float wLength = w.GetLength();
        if (wLength != 0)
            w = w * (1.0 / wLength);
        bd->SetMatrix_Matrix(op, cameraFrame);
        bd->SetPen(cameraColor);
        bd->SetDrawParam(DRAW_PARAMETER_LINEWIDTH, GeData(convergenceWidth));
        bd->DrawLine(convergencePoint, convergencePoint + w * (radius / 2), NOCLIP_D);
    }
}

} // namespace

Bool OvrinTag::Draw(BaseTag* tag, BaseObject* op, BaseDraw* bd, BaseDrawHelp* bh) {
    (void)bh;
    if (!tag || !op || !bd || bd->GetDrawPass() != DRAWPASS_OBJECT)
        return true;
    const BaseContainer& data = *tag->GetDataInstance();
    if (!data.GetBool(OVRINTAG_ENABLED))
        return true;
    const Matrix mg = op->GetMg();
    const Int32 projection = data.GetInt32(OVRINTAG_PROJECTION);
    if (bd->HasCameraLink())
        return true;

    const GeData lineWidth = bd->GetDrawParam(DRAW_PARAMETER_LINEWIDTH);
    const GeData alphaThreshold = bd->GetDrawParam(DRAW_PARAMETER_ALPHA_THRESHOLD);
    bd->SetPen(previewColor);
    bd->SetPointSize(previewPointSize);

    const Preview p = buildPreview(preview, data, projection, mg);
    bd->SetMatrix_Matrix(op, p.matrix);
    bd->SetTransparency(0);
    if (p.shape == PreviewShape::Cube)
        bd->DrawBox(Matrix(), previewRadius, previewColor, true);
    else
        preview.drawWire(bd);
    // The skin: translucent, and hiding nothing behind it.
    bd->SetTransparency(skinTransparency);
    bd->SetDepth(false);
    if (p.shape == PreviewShape::Cube)
        bd->DrawBox(Matrix(), previewRadius, previewColor, false);
    else
        preview.drawMesh(bd);
    bd->SetTransparency(0);
    bd->SetMatrix_Matrix(op, Matrix());

    BaseDocument* doc = tag->GetDocument();
    RenderData* rd = doc ? doc->GetActiveRenderData() : nullptr;
    if (rd && rd->GetDataInstance()->GetBool(RENDERDATA_STEREO) &&
        data.GetBool(OVRINTAG_STEREO_PREVIEW)) {
        drawStereoPreview(*this, tag, op, bd, doc, rd, mg, projection, p.radius);
        bd->SetMatrix_Matrix(op, Matrix()); // the eyes leave their own frames set
    }

    bd->SetDrawParam(DRAW_PARAMETER_LINEWIDTH, lineWidth);
    bd->SetDrawParam(DRAW_PARAMETER_ALPHA_THRESHOLD, alphaThreshold);
    bd->SetDepth(true);
    return true;
}
