// The editor view's scene layer: the document's objects shaded by the host's tracer through the
// view's pinhole camera, with the depth of the nearest surface of each pixel.
#include "editor_view.h"

#include "document_scene.h"
#include "render_threads.h"
#include "tracer.h"

#include <atomic>
#include <limits>

namespace host {

bool RenderSceneLayer(const BaseDocument& doc, const ViewCamera& camera, int threads,
                      ViewImage& image, std::string& error,
                      const std::function<void(double)>& progress) {
    RenderScene scene;
    Tracer tracer;
    if (!DocumentToRenderScene(doc, scene, error) || !tracer.Build(scene, error))
        return false;
    const int w = camera.width, h = camera.height;
    image.width = w;
    image.height = h;
    image.rgba.assign(size_t(w) * size_t(h) * 4, 0.0f);
    image.depth.assign(size_t(w) * size_t(h), std::numeric_limits<float>::infinity());
    RenderThreads pool(threads);
    std::atomic<int> rowsDone{0};
    pool.ForEach(h, [&](int y) {
        for (int x = 0; x < w; ++x) {
            Ray ray;
            PinholeRay(camera.worldFromCamera, camera.focalMm, w, h, x + 0.5, y + 0.5, ray);
            double distance;
            const Rgba c = tracer.TraceWithDistance(ray.p, ray.v, distance);
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            // Opaque over black: what the environment leaves uncovered stays dark.
            image.rgba[4 * i] = c.r;
            image.rgba[4 * i + 1] = c.g;
            image.rgba[4 * i + 2] = c.b;
            image.rgba[4 * i + 3] = 1.0f;
            if (distance < std::numeric_limits<double>::infinity())
                image.depth[i] = float(camera.CameraPoint(ray.p + ray.v * distance).z);
        }
        const int done = rowsDone.fetch_add(1, std::memory_order_relaxed) + 1;
        if (progress)
            progress(double(done) / double(h));
    });
    return true;
}

} // namespace host
