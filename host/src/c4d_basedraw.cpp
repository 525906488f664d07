/*
 * Records, rather than renders, what a BaseDraw is asked to draw. Each setter updates the current
 * drawing state, and each setter or draw call appends a DrawCall with a snapshot of that state to
 * the ViewDrawing the BaseDraw owns. Named draw parameters live in a map beside the state, and the
 * line width parameter is mirrored into the state as a number. The BaseDraw also holds a scene
 * camera link and an owned editor camera.
 */
#include "c4d_basedraw.h"

#include "c4d_baseobject.h"
#include "view_drawing.h"

namespace host {

// Dereferences drawing_, which the constructor creates.
ViewDrawing& DrawingOf(const BaseDraw& bd) {
    return *bd.drawing_;
}

void ViewDrawing::BeginObject() {
    // Only pen and point size return to the DrawState defaults when an object starts;
    // transparency, depth, matrix and line width carry over.
    state.pen = DrawState().pen;
    state.pointSize = DrawState().pointSize;
}

} // namespace host

namespace {

host::DrawCall& record(host::ViewDrawing& d, host::DrawOp op) {
    // Appends a call holding a copy of the current state, and returns it for the caller to fill
    // in.
    host::DrawCall& call = d.calls.emplace_back();
    call.op = op;
    call.state = d.state;
    return call;
}

// The line width parameter as a number, whether it was given as an Int32 or a Float.
Float lineWidthOf(const GeData& v) {
    // For example, Int32 3 gives 3.0 and Float 1.5 gives 1.5; any other type, including an empty
    // GeData, gives 1.0.
    switch (v.GetType()) {
    case DA_LONG:
        return Float(v.GetInt32());
    case DA_REAL:
        return v.GetFloat();
    default:
        return 1.0;
    }
}

} // namespace

BaseDraw::BaseDraw()
    : BaseList2D(Dbasedraw), editorCamera_(new CameraObject()),
      drawing_(std::make_unique<host::ViewDrawing>()) {
    SetName("Editor");
    drawing_->params[DRAW_PARAMETER_LINEWIDTH] = GeData(Int32(1));
    drawing_->params[DRAW_PARAMETER_ALPHA_THRESHOLD] = GeData(Float(0.5));
}

BaseDraw::~BaseDraw() {
    // The editor camera is a raw pointer freed here; drawing_ is released by its unique_ptr.
    delete editorCamera_;
}

BaseObject* BaseDraw::GetSceneCamera(const BaseDocument* doc) const {
    return static_cast<BaseObject*>(sceneCamera_.GetLink(doc, Obase));
}

void BaseDraw::SetSceneCamera(BaseObject* op, Bool animate) {
    (void)animate;
    sceneCamera_.SetLink(op);
    // The animate flag is ignored; only the link changes, and the data is marked dirty.
    SetDirty(DIRTYFLAGS_DATA);
}

Bool BaseDraw::HasCameraLink() const {
    // Checks the stored link without resolving it against a document, unlike GetSceneCamera.
    return sceneCamera_.ForceGetLink() != nullptr;
}

DRAWPASS BaseDraw::GetDrawPass() const {
    return drawing_->pass;
}

void BaseDraw::SetPen(const Vector& col, Int32 flags) {
    (void)flags;
    // flags is ignored; the pen is stored and recorded as its own call.
    drawing_->state.pen = col;
    record(*drawing_, host::DrawOp::Pen);
}

void BaseDraw::SetPointSize(Float pointsize) {
    drawing_->state.pointSize = pointsize;
    record(*drawing_, host::DrawOp::PointSize);
}

void BaseDraw::SetTransparency(Int32 trans) {
    drawing_->state.transparency = trans;
    record(*drawing_, host::DrawOp::Transparency);
}

Int32 BaseDraw::GetTransparency() const {
    return drawing_->state.transparency;
}

void BaseDraw::SetDepth(Bool enable) {
    drawing_->state.depth = enable;
    record(*drawing_, host::DrawOp::Depth);
}

Bool BaseDraw::GetDepth() const {
    return drawing_->state.depth;
}

GeData BaseDraw::GetDrawParam(Int32 id) const {
    const auto it = drawing_->params.find(id);
    // An id never set returns a default GeData without adding to the map.
    return it != drawing_->params.end() ? it->second : GeData();
}

void BaseDraw::SetDrawParam(Int32 id, const GeData& data) {
    drawing_->params[id] = data;
    if (id == DRAW_PARAMETER_LINEWIDTH)
        drawing_->state.lineWidth = lineWidthOf(data);
    host::DrawCall& call = record(*drawing_, host::DrawOp::DrawParam);
    call.param = id;
    call.value = data;
}

void BaseDraw::SetMatrix_Matrix(BaseObject* op, const Matrix& mg) {
    drawing_->state.matrix = mg;
    // The object is kept in the state beside its matrix, so later calls record which object they
    // draw for.
    drawing_->state.object = op;
    record(*drawing_, host::DrawOp::Matrix);
}

const Matrix& BaseDraw::GetMatrix() const {
    return drawing_->state.matrix;
}

void BaseDraw::DrawLine(const Vector& p1, const Vector& p2, Int32 flags) {
    host::DrawCall& call = record(*drawing_, host::DrawOp::Line);
    call.points = {p1, p2};
    // A line takes its color from the current pen, while spheres and boxes take an explicit color.
    call.colors = {drawing_->state.pen};
    call.flags = flags;
}

void BaseDraw::DrawSphere(const Vector& off, const Vector& size, const Vector& col, Int32 flags) {
    host::DrawCall& call = record(*drawing_, host::DrawOp::Sphere);
    call.points = {off};
    call.colors = {col};
    call.size = size;
    call.flags = flags;
}

void BaseDraw::DrawBox(const Matrix& m, Float size, const Vector& col, Bool wire) {
    host::DrawCall& call = record(*drawing_, host::DrawOp::Box);
    call.points.reserve(8);
    // Bits 0, 1 and 2 of corner pick the sign of x, y and z, so size is half the edge length. For
    // example, corner 5 (binary 101) is (+size, -size, +size) before m is applied.
    for (int corner = 0; corner < 8; ++corner)
        call.points.push_back(m * Vector(corner & 1 ? size : -size, corner & 2 ? size : -size,
                                         corner & 4 ? size : -size));
    call.colors = {col};
    call.boxMatrix = m;
    call.boxSize = size;
    call.wire = wire;
}

void BaseDraw::DrawPoly(const Vector* p, const Vector* f, const Vector* n, Int32 anz, Int32 flags) {
    host::DrawCall& call = record(*drawing_, host::DrawOp::Poly);
    call.flags = flags;
    // A null point array or a count of zero or less still records an empty Poly call with its
    // flags.
    if (!p || anz <= 0)
        return;
    call.points.assign(p, p + anz);
    // Without per-point colors, every point gets the current pen; normals stay empty when n is
    // null.
    if (f)
        call.colors.assign(f, f + anz);
    else
        call.colors.assign(size_t(anz), drawing_->state.pen);
    if (n)
        call.normals.assign(n, n + anz);
}

C4DAtom* BaseDraw::CloneAtom(COPYFLAGS flags) const {
    (void)flags;
    auto* copy = new BaseDraw();
    CopyBaseTo(copy);
    // The clone shares the scene camera link and copies the editor camera's local matrix into its
    // own new camera. Recorded calls and parameters start fresh.
    copy->sceneCamera_ = sceneCamera_;
    copy->editorCamera_->SetMl(editorCamera_->GetMl());
    return copy;
}

Matrix BaseDrawHelp::GetMg() const {
    // Without an object, a default-constructed Matrix is returned.
    return op_ ? op_->GetMg() : Matrix();
}
