// The host's renderer: renders a document's active render settings frame by frame through the
// render-effect protocol (AllocateBuffers, the Execute call points, per-ray, per-pixel and
// per-line hooks, multi-camera passes and their merge) and writes each finished frame.
#pragma once

#include "image_file.h"
#include "image_output.h"

#include "ge_vector.h"

#include <functional>
#include <string>
#include <vector>

class BaseDocument;

namespace host {

struct RenderJob {
    int firstFrame = 0;
    int lastFrame = 0;
    int threads = 0;        // 0: one per core
    int samplesPerAxis = 1; // N × N stratified samples per pixel
    std::string output;     // file name with '#' runs for the frame number; empty: keep in memory
    ImageWriteOptions write;
    // Frames whose output file exists already are left alone (not rendered again).
    bool skipExisting = false;
    // Progress of the whole job, 0..1; called from the render threads (one at a time is not
    // guaranteed), so it must be thread-safe and quick.
    std::function<void(double)> progress;
    // Called on the calling thread each time frames are done (written, or found written with
    // skipExisting): how many of the job's frames are done, and how many it has.
    std::function<void(int done, int total)> frameDone;
};

struct RenderOutcome {
    std::vector<std::string> files; // written, in frame order
    ImagePixels lastFrame;          // the last frame's pixels, float RGBA
    int passes = 0;                 // passes per frame
    int skipped = 0;                // frames left alone by skipExisting
    int reusedPasses = 0;           // passes rendered from the lens work of the frame before
};

// Each frame: the document is set to the frame's time, its animation run and the document
// evaluated; the environment image's '#' runs, if any, take the frame number (a sequence of
// panoramas). False with one sentence in error when the render cannot start (no render settings,
// no camera, an impossible size, an unreadable environment), a frame's panorama is missing or
// unreadable (naming it), or a frame cannot be written; frames before a failure are written
// and stay, the failed one leaves no file.
bool RenderDocument(BaseDocument* doc, const RenderJob& job, RenderOutcome& outcome,
                    std::string& error);

struct CastRay {
    int pass = 0;
    double x = 0, y = 0;
    Vector64 origin, direction; // world space; both zero: the position has no ray
};

// Runs the render's set-up and pass selection without tracing, and records the camera ray of
// every position in every pass (or only in pass onlyPass when it is not negative; a pass the
// render does not have is an error that names the passes it has).
bool CastDocumentRays(BaseDocument* doc, const std::vector<std::pair<double, double>>& positions,
                      int onlyPass, std::vector<CastRay>& rays, std::string& error);

} // namespace host
