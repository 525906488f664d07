// BaseDraw: a view of the document. The render view may look through a linked scene camera;
// otherwise it uses its own editor camera. Plug-ins draw into it from their Draw hooks: the pen,
// transparency, drawing matrix and draw parameters set the state, and lines, spheres, boxes and
// polygons are drawn in it. The host records every call and rasterises the drawing over the
// shaded scene.
#pragma once

#include "c4d_baselink.h"
#include "c4d_baselist.h"
#include "c4d_gedata.h"
#include "ge_matrix.h"

#include <memory>

class BaseDraw;
class BaseObject;
class CameraObject;

namespace host {
struct ViewDrawing; // host-internal: the draw state and the recorded calls (host/draw)
ViewDrawing& DrawingOf(const BaseDraw& bd);
} // namespace host

inline constexpr Int32 Dbasedraw = 110305;

// Which part of the view is being drawn; plug-ins draw their geometry in the object pass.
enum DRAWPASS : Int32 {
    DRAWPASS_OBJECT = 0,
    DRAWPASS_BOX = 1,
    DRAWPASS_HANDLES = 2,
    DRAWPASS_HIGHLIGHTS = 3,
    DRAWPASS_XRAY = 4,
};

// Flags of DrawLine.
enum : Int32 {
    NOCLIP_D = 1, // not cut at the view's border (the rasteriser clips to the picture anyway)
    NOCLIP_Z = 2, // drawn over everything: no depth test
};

// Draw parameters (GetDrawParam / SetDrawParam).
enum : Int32 {
    DRAW_PARAMETER_ALPHA_THRESHOLD = 2, // Float; kept for the plug-ins, the rasteriser ignores it
    DRAW_PARAMETER_LINEWIDTH = 1000,    // Int32 or Float: width of lines in pixels (1)
};

class BaseDraw : public BaseList2D {
public:
    BaseDraw();
    ~BaseDraw() override;

    // The linked scene camera when it still exists and lies in doc; null otherwise.
    BaseObject* GetSceneCamera(const BaseDocument* doc) const;
    // Links op (null: unlinks). animate is accepted for the interface and ignored.
    void SetSceneCamera(BaseObject* op, Bool animate = false);
    // True while the linked camera exists.
    Bool HasCameraLink() const;
    // The view's own camera, used when no scene camera is linked.
    CameraObject* GetEditorCamera() const { return editorCamera_; }

    // ---- Drawing ---------------------------------------------------------------------------
    DRAWPASS GetDrawPass() const;
    // The colour of lines drawn next (0..1 per channel). flags are accepted and ignored.
    void SetPen(const Vector& col, Int32 flags = 0);
    // The size of points drawn next, in pixels.
    void SetPointSize(Float pointsize);
    // How transparent what is drawn next is: 0 opaque to 255 invisible. A negative value is the
    // same amount for a translucent surface (|trans| is used).
    void SetTransparency(Int32 trans);
    Int32 GetTransparency() const;
    // Whether what is drawn next hides what lies behind it (on by default). Off, it is still
    // hidden behind nearer things itself: the way to draw a translucent skin.
    void SetDepth(Bool enable);
    Bool GetDepth() const;
    GeData GetDrawParam(Int32 id) const;
    void SetDrawParam(Int32 id, const GeData& data);
    // The frame of what is drawn next: points are given in mg's frame (world space for the
    // identity). op is the object drawn for, null for none.
    void SetMatrix_Matrix(BaseObject* op, const Matrix& mg);
    const Matrix& GetMatrix() const;

    // A line of the pen's colour and the line width.
    void DrawLine(const Vector& p1, const Vector& p2, Int32 flags);
    // A shaded ellipsoid at off with the radii size along the drawing matrix's axes.
    void DrawSphere(const Vector& off, const Vector& size, const Vector& col, Int32 flags);
    // The cube from −size to +size along each axis of m (in the drawing matrix's frame): its
    // twelve edges when wire, else its six faces.
    void DrawBox(const Matrix& m, Float size, const Vector& col, Bool wire);
    // A filled polygon of anz corners p with the corner colours f and normals n (either may be
    // null: the pen's colour, no shading).
    void DrawPoly(const Vector* p, const Vector* f, const Vector* n, Int32 anz, Int32 flags);

protected:
    C4DAtom* CloneAtom(COPYFLAGS flags) const override;

private:
    friend host::ViewDrawing& host::DrawingOf(const BaseDraw& bd);
    BaseLink sceneCamera_;
    CameraObject* editorCamera_;
    std::unique_ptr<host::ViewDrawing> drawing_;
};

// What a Draw hook gets besides the view: the document and the object being drawn.
class BaseDrawHelp {
public:
    BaseDrawHelp(BaseDraw* bd, BaseDocument* doc, BaseObject* op = nullptr)
        : bd_(bd), doc_(doc), op_(op) {}
    BaseDraw* GetBd() const { return bd_; }
    BaseDocument* GetDocument() const { return doc_; }
    // The object's global matrix (the identity without one).
    Matrix GetMg() const;

private:
    BaseDraw* bd_;
    BaseDocument* doc_;
    BaseObject* op_;
};
