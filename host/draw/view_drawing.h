// A view's drawing: the state plug-ins set through BaseDraw and every call they made, in order.
// The editor view's rasteriser draws the recorded calls; tests read them to check the geometry a
// Draw hook produced. Host-internal.
#pragma once

#include "c4d_basedraw.h"

#include <map>
#include <vector>

namespace host {

// What every drawing call is drawn with.
struct DrawState {
    Vector pen{1, 1, 1};
    Float pointSize = 1;
    Int32 transparency = 0;
    Bool depth = true;
    Float lineWidth = 1; // DRAW_PARAMETER_LINEWIDTH as a number
    Matrix matrix;       // object → world of the points given
    const BaseObject* object = nullptr;
};

enum class DrawOp {
    // State changes.
    Pen,
    PointSize,
    Transparency,
    Depth,
    DrawParam,
    Matrix,
    // Geometry.
    Line,
    Sphere,
    Box,
    Poly,
};

struct DrawCall {
    DrawOp op = DrawOp::Pen;
    DrawState state; // the state after a state change; the state drawn with for geometry
    // Geometry in state.matrix's frame: the line's ends, the sphere's centre, the polygon's
    // corners; a box's eight corners (bit 0, 1, 2 of the index: −/+ along x, y, z of boxMatrix).
    std::vector<Vector> points;
    std::vector<Vector> colors;  // the polygon's corner colours; one colour for the others
    std::vector<Vector> normals; // the polygon's corner normals, when given
    Vector size;                 // sphere radii
    Matrix boxMatrix;
    Float boxSize = 0;
    Bool wire = false;
    Int32 flags = 0;
    Int32 param = 0; // DrawParam: the parameter and its new value
    GeData value;

    // Point i in world space.
    Vector World(size_t i) const { return state.matrix * points[i]; }
    Bool IsGeometry() const { return op >= DrawOp::Line; }
};

struct ViewDrawing {
    DRAWPASS pass = DRAWPASS_OBJECT;
    DrawState state;
    std::map<Int32, GeData> params;
    std::vector<DrawCall> calls;

    // Puts pen and point size back to their defaults: every object's drawing starts from them.
    // The rest of the state stays as the last drawing left it; the calls are kept.
    void BeginObject();
};

} // namespace host
