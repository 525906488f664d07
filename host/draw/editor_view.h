// The editor view as a picture: the document's objects shaded by the host renderer through the
// view's perspective camera, with the drawing of every tag (their Draw hooks, object pass)
// rasterised on top, hidden where the scene lies in front of it. Host-internal.
#pragma once

#include "image_file.h"
#include "pinhole_camera.h"
#include "view_drawing.h"

#include "ge_matrix.h"

#include <functional>
#include <string>
#include <vector>

class BaseDocument;

namespace host {

// The view's perspective camera: the ordinary pinhole lens of the host renderer.
struct ViewCamera {
    Matrix64 worldFromCamera;
    Matrix64 cameraFromWorld;
    double focalMm = 36.0;
    int width = 0;
    int height = 0;

    // Pixels per unit of x/z (and y/z) in camera space.
    double Scale() const { return focalMm * double(width) / pinholeApertureMm; }
    Vector64 CameraPoint(const Vector64& world) const { return cameraFromWorld * world; }
    // The picture position (x right, y down, pixel (i, j) covering [i, i+1) × [j, j+1)) of a
    // camera-space point in front of the camera.
    double ScreenX(const Vector64& c) const { return 0.5 * width + Scale() * c.x / c.z; }
    double ScreenY(const Vector64& c) const { return 0.5 * height - Scale() * c.y / c.z; }
};

// A camera at from looking at to with +Y up (+Z up when looking straight up or down).
Matrix64 LookAt(const Vector64& from, const Vector64& to);

// The picture being drawn: float RGBA (alpha 1) and, per pixel, the camera-space depth (z) of
// the nearest opaque surface, infinity where there is none.
struct ViewImage {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;
    std::vector<float> depth;
};

struct EditorViewJob {
    int width = 1280;
    int height = 720;
    bool placed = false; // from and to place the editor camera
    Vector64 from, to;
    int threads = 0; // 0: one per core
    // Progress of the scene's shading, 0..1; called from the render threads, so it must be
    // thread-safe and quick. May be empty.
    std::function<void(double)> progress;
};

// The camera of the view of doc: with job.placed the editor camera at from looking at to (the
// view's scene camera is unlinked); else the linked scene camera; else the editor camera, placed
// above and to the side so that the scene's objects (without its planes) and every camera that
// carries an Ovrin tag fit into the picture. False with a sentence for a view without a usable
// camera.
bool PlaceViewCamera(BaseDocument* doc, const EditorViewJob& job, ViewCamera& camera,
                     std::string& error);

// The scene shaded through camera, one ray per pixel, with its depth; progress (may be empty)
// hears how much is done.
bool RenderSceneLayer(const BaseDocument& doc, const ViewCamera& camera, int threads,
                      ViewImage& image, std::string& error,
                      const std::function<void(double)>& progress = {});

// Clears the view's recorded calls and runs the Draw of every visible tag of doc's objects in the
// object pass, in tree order, each object's drawing starting from the default pen.
void DrawDocumentTags(BaseDocument* doc, BaseDraw* bd);

// Draws the geometry calls over image through camera (Cairo for the coverage, antialiased):
// lines of their width, spheres, boxes and polygons, each pixel depth-tested against image's
// depth (except NOCLIP_Z lines) and blended by the call's transparency; opaque drawing with the
// depth switch on writes its depth, so it hides what is drawn behind it later.
void RasteriseDrawing(const std::vector<DrawCall>& calls, const ViewCamera& camera,
                      ViewImage& image);

// The whole picture: camera, scene, tags' drawing. out: float RGBA.
bool DrawEditorView(BaseDocument* doc, const EditorViewJob& job, ImagePixels& out,
                    std::string& error);

} // namespace host
