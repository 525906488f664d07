/*
 * Implements objects in a scene tree. Each object keeps a position, an HPB rotation and a scale,
 * the local matrix built from them, and a global matrix chained through its parents, plus an owned
 * list of tags. Setting pos, rot or scale rebuilds the local matrix, while setting a matrix
 * decomposes it back into the three values. Either way the global matrices of the object and its
 * subtree are recomputed. Alloc makes only a fixed set of object types with default parameters,
 * and cloning copies transforms, tags and children as the copy flags allow.
 */
#include "c4d_baseobject.h"

#include "c4d_basetag.h"
#include "node_access.h"
#include "plugin_registry.h"

#include <algorithm>
#include <cmath>

Matrix HPBToMatrix(const Vector& hpb) {
    // Vector components x, y and z are heading, pitch and bank, applied as RotY·RotX·RotZ.
    return MatrixRotY(hpb.x) * MatrixRotX(hpb.y) * MatrixRotZ(hpb.z);
}

Vector MatrixToHPB(const Matrix& m) {
    // With R = RotY(h)·RotX(p)·RotZ(b): R·ez = (−sin h·cos p, sin p, cos h·cos p),
    // (R·ex).y = −sin b·cos p and (R·ey).y = cos b·cos p.
    const Vector x = m.axisX.GetNormalized();
    const Vector y = m.axisY.GetNormalized();
    const Vector z = m.axisZ.GetNormalized();
    // Clamping keeps asin defined when z.y drifts slightly past ±1.
    const Float p = std::asin(std::clamp(z.y, -1.0, 1.0));
    // Within 1e-12 of straight up or down, heading and bank cannot be told apart, so bank is 0 and
    // the heading is read from the x axis.
    if (std::abs(z.y) > 1.0 - 1e-12) // straight up or down: put the whole turn into the heading
        return {std::atan2(x.z, x.x), p, 0.0};
    // For example, heading 90° with no pitch gives z = (-1, 0, 0), and atan2(1, 0) returns 90°.
    return {std::atan2(-z.x, z.z), p, std::atan2(-x.y, y.y)};
}

BaseObject::BaseObject(Int32 type) : BaseList2D(type), tags_(this, nullptr, false) {}

BaseObject::~BaseObject() {
    tags_.FlushAll();
}

BaseObject* BaseObject::Alloc(Int32 type) {
    // Returns null when AllocationRefused says so, or for any type other than camera, null, light,
    // cube, sphere or plane.
    if (host::AllocationRefused(type))
        return nullptr;
    if (type == Ocamera)
        return new CameraObject();
    auto* op = new BaseObject(type);
    BaseContainer& bc = *op->GetDataInstance();
    switch (type) {
    case Onull:
        break;
    case Olight:
        bc.SetVector(LIGHT_COLOR, {1, 1, 1});
        break;
    case Ocube:
        bc.SetVector(OBJECT_COLOR, {0.8, 0.8, 0.8});
        bc.SetVector(PRIM_CUBE_SIZE, {200, 200, 200});
        break;
    case Osphere:
        bc.SetVector(OBJECT_COLOR, {0.8, 0.8, 0.8});
        bc.SetFloat(PRIM_SPHERE_RADIUS, 100);
        break;
    case Oplane:
        bc.SetVector(OBJECT_COLOR, {0.8, 0.8, 0.8});
        bc.SetFloat(PRIM_PLANE_WIDTH, 400);
        bc.SetFloat(PRIM_PLANE_DEPTH, 400);
        break;
    default:
        // Unknown types are freed and reported as null.
        delete op;
        return nullptr;
    }
    return op;
}

BaseTag* BaseObject::GetFirstTag() const {
    return static_cast<BaseTag*>(tags_.GetFirst());
}

BaseTag* BaseObject::GetTag(Int32 type, Int32 nr) const {
    for (BaseTag* t = GetFirstTag(); t; t = t->GetNext()) {
        // nr counts only matching tags: GetTag(t, 1) returns the second tag that IsInstanceOf t,
        // skipping all others.
        if (t->IsInstanceOf(type) && nr-- == 0)
            return t;
    }
    return nullptr;
}

void BaseObject::InsertTag(BaseTag* tag, BaseTag* pred) {
    if (!tag)
        return;
    // pred counts only if it is a different tag already on this object; otherwise the tag becomes
    // the first.
    if (pred && pred != tag && pred->GetObject() == this)
        tag->InsertAfter(pred);
    else
        tags_.InsertFirst(tag);
    SetDirty(DIRTYFLAGS_CHILDREN);
}

BaseTag* BaseObject::MakeTag(Int32 type, BaseTag* pred) {
    BaseTag* tag = BaseTag::Alloc(type);
    // When Alloc refuses the type, nothing is inserted and null is returned.
    if (tag)
        InsertTag(tag, pred);
    return tag;
}

void BaseObject::SetRelPos(const Vector& v) {
    pos_ = v;
    UpdateLocalMatrix();
}

void BaseObject::SetRelRot(const Vector& v) {
    rot_ = v;
    UpdateLocalMatrix();
}

void BaseObject::SetRelScale(const Vector& v) {
    scale_ = v;
    UpdateLocalMatrix();
}

void BaseObject::SetMl(const Matrix& m) {
    // ml_ keeps m as given. Position is its offset and scale is the length of each axis; for
    // example, axisX (0, 2, 0) gives scale.x 2. MatrixToHPB supplies the rotation.
    ml_ = m;
    pos_ = m.offset;
    rot_ = MatrixToHPB(m);
    scale_ = Vector(m.axisX.GetLength(), m.axisY.GetLength(), m.axisZ.GetLength());
    UpdateGlobalMatrices();
}

void BaseObject::SetMg(const Matrix& m) {
    // The global target becomes a local one by undoing the parent's global matrix: ml =
    // inverse(parent mg) · m.
    SetMl(GetUp() ? MatrixInverse(GetUpMg()) * m : m);
}

Matrix BaseObject::GetUpMg() const {
    const BaseObject* up = GetUp();
    return up ? up->mg_ : Matrix();
}

void BaseObject::UpdateLocalMatrix() {
    // The rotation axes are scaled per component and the position becomes the offset.
    Matrix m = HPBToMatrix(rot_);
    m.offset = pos_;
    m.axisX *= scale_.x;
    m.axisY *= scale_.y;
    m.axisZ *= scale_.z;
    ml_ = m;
    UpdateGlobalMatrices();
}

void BaseObject::UpdateGlobalMatrices() {
    const BaseObject* up = GetUp();
    // Uses the parent's stored mg_, which is current because recomputation always flows from an
    // object down to its children.
    mg_ = up ? up->mg_ * ml_ : ml_;
    SetDirty(DIRTYFLAGS_MATRIX);
    // Each child recomputes in turn, so one change updates the whole subtree and marks every
    // object in it matrix-dirty.
    for (BaseObject* child = GetDown(); child; child = child->GetNext())
        child->UpdateGlobalMatrices();
}

C4DAtom* BaseObject::CloneAtom(COPYFLAGS flags) const {
    BaseObject* copy = Alloc(GetType());
    if (!copy)
        return nullptr;
    CopyBaseTo(copy);
    copy->pos_ = pos_;
    copy->rot_ = rot_;
    copy->scale_ = scale_;
    copy->ml_ = ml_;
    copy->mg_ = ml_;
    copy->renderMode_ = renderMode_;
    copy->editorMode_ = editorMode_;
    // COPYFLAGS_NO_BRANCHES skips tags and COPYFLAGS_NO_HIERARCHY skips children. A tag or child
    // whose clone fails is left out without failing the whole copy.
    if (!(flags & COPYFLAGS_NO_BRANCHES)) {
        for (const BaseTag* t = GetFirstTag(); t; t = t->GetNext()) {
            if (auto* tc = static_cast<BaseTag*>(t->GetClone(flags, nullptr)))
                copy->tags_.InsertLast(tc);
        }
    }
    if (!(flags & COPYFLAGS_NO_HIERARCHY)) {
        for (const BaseObject* c = GetDown(); c; c = c->GetNext()) {
            if (auto* cc = static_cast<BaseObject*>(c->GetClone(flags, nullptr)))
                cc->InsertUnderLast(copy);
        }
    }
    return copy;
}

// ---- CameraObject -------------------------------------------------------------------------

CameraObject::CameraObject() : BaseObject(Ocamera) {
    WriteDefaults(*GetDataInstance());
}

void CameraObject::WriteDefaults(BaseContainer& bc) {
    bc.SetFloat(CAMERA_FOCUS, 36.0);
    bc.SetFloat(CAMERA_APERTURE, 36.0);
    bc.SetBool(CAMERA_DRAW_VIEW_CONE, true);
    bc.SetInt32(CAMERA_STEREO_MODE, 0);
    bc.SetFloat(CAMERA_STEREO_EYE_SEPARATION, 6.5);
    bc.SetInt32(CAMERA_STEREO_CONVERGENCE_MODE, 0);
    bc.SetBool(CAMERA_STEREO_SHOW_EYES, true);
    bc.SetBool(CAMERA_STEREO_SHOW_PLANE, false);
    bc.SetFloat(CAMERA_STEREO_ZERO_PARALLAX, 1000.0);
}
