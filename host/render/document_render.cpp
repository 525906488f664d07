#include "document_render.h"

#include "c4d_basebitmap.h"
#include "c4d_basedocument.h"
#include "c4d_basedraw.h"
#include "c4d_baseobject.h"
#include "c4d_console.h"
#include "c4d_renderdata.h"
#include "c4d_tagdata.h"
#include "c4d_videopostdata.h"
#include "document_animation.h"
#include "document_scene.h"
#include "environment_frames.h"
#include "frame_sampler.h"
#include "ge_math.h"
#include "lens_reuse.h"
#include "pinhole_camera.h"
#include "render_state.h"
#include "video_post_calls.h"

#include <OpenImageIO/imageio.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>

namespace host {

namespace {

// The largest image the renderer takes on: 2^28 pixels (4 GiB of float RGBA per image).
constexpr double maxPixels = 268435456.0;

struct Effect {
    BaseVideoPost* node;
    VideoPostData* data;
    Int32 info = 0;
};

void bufferToBitmap(const VPBuffer& buffer, BaseBitmap& bmp) {
    bmp.Init(buffer.GetBw(), buffer.GetBh(), 32);
    bmp.AddChannel(true, false);
    for (int y = 0; y < buffer.GetBh(); ++y)
        buffer.GetLine(0, y, buffer.GetBw(), bmp.GetRGBA(0, y), 32, false);
}

void bitmapToBuffer(const BaseBitmap& bmp, VPBuffer& buffer) {
    for (int y = 0; y < bmp.GetBh() && y < buffer.GetBh(); ++y)
        buffer.SetLine(0, y, std::min(bmp.GetBw(), buffer.GetBw()), bmp.GetRGBA(0, y), 32, false);
}

class FrameDriver {
public:
    FrameDriver(BaseDocument* doc, const RenderJob& job) : doc_(doc), job_(job) {}

    bool Run(RenderOutcome& outcome, std::string& error) {
        if (!Prepare(error))
            return false;
        // The frames to render: with skipExisting, those whose file is not there yet.
        std::vector<int> frames;
        for (int frame = job_.firstFrame; frame <= job_.lastFrame; ++frame) {
            std::error_code ec;
            if (job_.skipExisting && !job_.output.empty() &&
                std::filesystem::exists(ExpandFrameNumber(job_.output, frame), ec)) {
                ++outcome.skipped;
                continue;
            }
            frames.push_back(frame);
        }
        const int total = job_.lastFrame - job_.firstFrame + 1;
        if (job_.frameDone && outcome.skipped > 0)
            job_.frameDone(outcome.skipped, total);
        if (frames.empty())
            return true;
        RenderThreads threads(job_.threads);
        if (!threads.Error().empty()) {
            error = threads.Error();
            return false;
        }
        // The codecs' own threads (OpenEXR's) stay within the job's threads too.
        if (job_.threads > 0) {
            OIIO::attribute("threads", job_.threads);
            OIIO::attribute("exr_threads", job_.threads);
        }
        Call(VIDEOPOSTCALL_FRAMESEQUENCE, true, job_.firstFrame);
        const bool ok = RenderFrames(threads, frames, total, outcome, error);
        Call(VIDEOPOSTCALL_FRAMESEQUENCE, false, job_.lastFrame);
        outcome.passes = passes_;
        outcome.reusedPasses = reusedPasses_;
        return ok;
    }

    bool Rays(const std::vector<std::pair<double, double>>& positions, int onlyPass,
              std::vector<CastRay>& rays, std::string& error) {
        if (!Prepare(error))
            return false;
        if (onlyPass >= passes_) {
            error = "there is no pass " + std::to_string(onlyPass) + ": the render has " +
                    (passes_ == 1 ? "only pass 0" : "passes 0 to " + std::to_string(passes_ - 1));
            return false;
        }
        const int frame = job_.firstFrame;
        Call(VIDEOPOSTCALL_FRAMESEQUENCE, true, frame);
        Call(VIDEOPOSTCALL_FRAME, true, frame);
        for (int pass = 0; pass < passes_; ++pass) {
            VPBuffer passBuffer(width_, height_, 4);
            render_.SetBuffer(&passBuffer);
            Call(VIDEOPOSTCALL_RENDER, true, frame, pass);
            for (const auto& [x, y] : positions) {
                if (onlyPass >= 0 && pass != onlyPass)
                    continue;
                Ray ray;
                CameraRay(ray, x, y);
                rays.push_back({pass, x, y, ray.p, ray.v});
            }
            Call(VIDEOPOSTCALL_RENDER, false, frame, pass);
        }
        render_.SetBuffer(nullptr);
        Call(VIDEOPOSTCALL_FRAME, false, frame);
        Call(VIDEOPOSTCALL_FRAMESEQUENCE, false, frame);
        return true;
    }

private:
    // The ray through (x, y) in the lens's pixel coordinates (see lensFromSampler).
    void CameraRay(Ray& ray, double x, double y) const {
        if (lens_) {
            lens_->data->CreateRay(&ray, x, y);
            return;
        }
        PinholeRay(camera_->GetMg(), camera_->GetDataInstance()->GetFloat(CAMERA_FOCUS, 36.0),
                   width_, height_, x - lensFromSampler, y - lensFromSampler, ray);
    }

    // The render's set-up: render effects, their start-of-render check, size, passes, camera.
    bool Prepare(std::string& error) {
        RenderData* rd = doc_->GetActiveRenderData();
        if (!rd) {
            error = "the scene has no render settings";
            return false;
        }
        render_.SetRenderData(*rd->GetDataInstance());
        for (BaseVideoPost* vp = rd->GetFirstVideoPost(); vp; vp = vp->GetNext()) {
            VideoPostData* data = vp->GetVideoPostData();
            if (data && !vp->GetBit(BIT_VPDISABLED) && data->RenderEngineCheck(vp, 0))
                effects_.push_back({vp, data});
        }

        RenderState::Scope running(CHECKISRUNNING_EXTERNALRENDERING);
        for (const Effect& e : effects_)
            e.data->AllocateBuffers(e.node, &render_, doc_);

        const BaseContainer settings = render_.GetRenderData();
        if (!SizeFrom(settings, error))
            return false;
        for (Effect& e : effects_) {
            e.info = e.data->GetRenderInfo(e.node);
            if (!lens_ && (e.info & VIDEOPOSTINFO_CUSTOMLENS))
                lens_ = &e;
        }
        passes_ = 1;
        if (lens_ && settings.GetBool(RENDERDATA_STEREO)) {
            const Int32 n = lens_->data->StereoGetCameraCountRenderer(lens_->node, doc_, rd);
            passes_ = n > 0 ? n : 1;
        }
        if (!lens_ && !FindPinholeCamera(error))
            return false;
        alpha_ = settings.GetBool(RENDERDATA_ALPHACHANNEL);
        fps_ = settings.GetFloat(RENDERDATA_FRAMERATE, doc_->GetFps());
        return true;
    }

    bool SizeFrom(const BaseContainer& settings, std::string& error) {
        const Float w = settings.GetFloat(RENDERDATA_WIDTH),
                    h = settings.GetFloat(RENDERDATA_HEIGHT);
        width_ = SAFEINT32(w);
        height_ = SAFEINT32(h);
        // The lenses need two pixels each way to place the first and last column.
        if (!(w >= 2 && h >= 2)) {
            error = "the output size " + std::to_string(width_) + " x " + std::to_string(height_) +
                    " is too small: the render needs at least 2 x 2 pixels";
            return false;
        }
        if (w * h > maxPixels || w > std::numeric_limits<int>::max() / 8 ||
            h > std::numeric_limits<int>::max() / 8) {
            error = "the output size " + std::to_string(width_) + " x " + std::to_string(height_) +
                    " is too large to render";
            return false;
        }
        return true;
    }

    // The lens's camera where there is one; a scene without one renders through its first
    // camera (the host has no editor camera to fall back on).
    bool FindPinholeCamera(std::string& error) {
        camera_ = RenderCamera(doc_);
        if (!camera_)
            camera_ = FirstCamera(doc_->GetFirstObject());
        if (!camera_) {
            error = "the scene has no camera";
            return false;
        }
        return true;
    }

    void Call(VIDEOPOSTCALL point, bool open, int frame, int pass = 0) {
        VideoPostStruct vps;
        vps.doc = doc_;
        vps.render = &render_;
        vps.vp = point;
        vps.open = open;
        vps.frame = frame;
        vps.pass = pass;
        vps.time = BaseTime(frame, fps_ > 0 ? fps_ : 1.0);
        for (const Effect& e : effects_)
            e.data->Execute(e.node, &vps);
    }

    // A frame on its way to its file (its pixels are the outcome's last frame).
    struct FrameWrite {
        int frame = 0;
        std::string path;
        std::unique_ptr<ImageFileWriter> writer;
    };

    // Renders frames in order. While frame N renders, the threads also read frame N + 1's
    // panorama (for a sequence of panoramas) and write frame N − 1's file, so the codecs' time
    // hides behind the render's; at most three frames are in memory at once. Frames before a
    // failing one are all written.
    bool RenderFrames(RenderThreads& threads, const std::vector<int>& frames, int total,
                      RenderOutcome& outcome, std::string& error) {
        EnvironmentFrames environment(DocumentEnvironmentImage(*doc_));
        std::shared_ptr<const ImagePixels> image, nextImage;
        if (!environment.Load(frames.front(), image, error))
            return false;
        FrameWrite previous;
        const int count = int(frames.size());
        int done = outcome.skipped;
        // Finishes the previous frame's file; false with the error when it cannot be written.
        auto finishPrevious = [&]() {
            if (!previous.writer)
                return true;
            const bool written = previous.writer->Finish(error);
            previous.writer.reset();
            if (!written)
                return false;
            outcome.files.push_back(previous.path);
            if (job_.frameDone)
                job_.frameDone(++done, total);
            return true;
        };
        // Writes the previous frame's file now, on all the threads.
        auto flushPrevious = [&]() {
            if (previous.writer)
                threads.ForEach(previous.writer->Parts(),
                                [&](int part) { previous.writer->WritePart(part); });
            return finishPrevious();
        };
        for (int i = 0; i < count; ++i) {
            const int frame = frames[size_t(i)];
            std::string why;
            if (!EvaluateFrame(frame, image, why)) {
                if (flushPrevious())
                    error = why;
                return false;
            }
            // The side work: reading the next panorama (one piece), writing the last frame.
            const bool readNext = environment.PerFrame() && i + 1 < count;
            std::string readError;
            bool readOk = true;
            const int writeParts = previous.writer ? previous.writer->Parts() : 0;
            FrameExtras extras;
            extras.sideItems = (readNext ? 1 : 0) + writeParts;
            extras.sideRun = [&](int item) {
                if (readNext && item == 0) {
                    readOk = environment.Load(frames[size_t(i + 1)], nextImage, readError);
                    return;
                }
                previous.writer->WritePart(item - (readNext ? 1 : 0));
            };
            ImagePixels pixels;
            RenderFrame(threads, frame, i, count, extras, pixels);
            if (!finishPrevious())
                return false;
            if (!WriteLater(frame, std::move(pixels), outcome, previous, error))
                return false;
            if (job_.output.empty() && job_.frameDone)
                job_.frameDone(++done, total);
            if (!readOk) {
                // The frames before the missing one are all written before the error.
                if (flushPrevious())
                    error = readError;
                return false;
            }
            if (readNext)
                image = std::move(nextImage);
        }
        return flushPrevious();
    }

    // Keeps frame's pixels as the outcome's last frame (where they stay until the next frame's
    // turn, so the file's writer may read them) and, with an output, opens write's file. False
    // with the error when the file cannot be opened.
    bool WriteLater(int frame, ImagePixels pixels, RenderOutcome& outcome, FrameWrite& write,
                    std::string& error) {
        write = FrameWrite();
        write.frame = frame;
        outcome.lastFrame = std::move(pixels);
        if (job_.output.empty())
            return true;
        write.path = ExpandFrameNumber(job_.output, frame);
        auto writer = std::make_unique<ImageFileWriter>();
        if (!writer->Open(write.path, outcome.lastFrame, job_.write, error))
            return false;
        write.writer = std::move(writer);
        return true;
    }

    // Sets the document to frame's time, runs its animation and evaluates it, and makes the
    // scene the tracer sees with image as the environment.
    bool EvaluateFrame(int frame, const std::shared_ptr<const ImagePixels>& image,
                       std::string& error) {
        // Frame N of the render is frame N of the document's own time line.
        const BaseTime time(frame, doc_->GetFps() > 0 ? doc_->GetFps() : 1);
        doc_->SetTime(time);
        if (const DocumentAnimation* animation = doc_->GetAnimation()) {
            if (!animation->Animate(*doc_, time, error))
                return false;
        }
        // The scene as it stands at this frame: every expression evaluated at its time.
        doc_->ExecutePasses(nullptr, false, true, true, EXECUTIONFLAGS_RENDER);
        CollectRenderScene(*doc_, scene_);
        scene_.environment.image = image;
        return tracer_.Build(scene_, error);
    }

    // Renders frame into pixels; extras' side work shares the threads with its first pass.
    void RenderFrame(RenderThreads& threads, int frame, int index, int frames,
                     const FrameExtras& extras, ImagePixels& pixels) {
        Call(VIDEOPOSTCALL_FRAME, true, frame);
        // Each pass renders straight into its buffer; a single pass becomes the frame as it is.
        std::vector<std::unique_ptr<BaseBitmap>> passImages;
        VPBuffer frameBuffer;
        for (int pass = 0; pass < passes_; ++pass) {
            VPBuffer passBuffer(width_, height_, 4);
            render_.SetBuffer(&passBuffer);
            Call(VIDEOPOSTCALL_RENDER, true, frame, pass);
            SamplePass(threads, passBuffer.Data(), pass, index * passes_ + pass, frames * passes_,
                       pass == 0 ? extras : FrameExtras());
            Call(VIDEOPOSTCALL_RENDER, false, frame, pass);
            render_.SetBuffer(nullptr);
            if (passes_ == 1) {
                frameBuffer = std::move(passBuffer);
            } else {
                passImages.push_back(std::make_unique<BaseBitmap>());
                bufferToBitmap(passBuffer, *passImages.back());
            }
        }
        if (passes_ > 1) {
            frameBuffer = VPBuffer(width_, height_, 4);
            Merge(passImages, frameBuffer);
        }
        render_.SetBuffer(&frameBuffer);
        Call(VIDEOPOSTCALL_FRAME, false, frame);
        render_.SetBuffer(nullptr);

        pixels.width = width_;
        pixels.height = height_;
        pixels.rgba = frameBuffer.TakePixels();
        if (!alpha_) {
            for (size_t i = 3; i < pixels.rgba.size(); i += 4)
                pixels.rgba[i] = 1.0f;
        }
    }

    // The lens effect merges the passes; when it declines, the first pass is the frame.
    void Merge(const std::vector<std::unique_ptr<BaseBitmap>>& passImages, VPBuffer& frame) {
        std::unique_ptr<MultipassBitmap, void (*)(MultipassBitmap*)> merged(
            MultipassBitmap::Alloc(width_, height_, COLORMODE_RGBf),
            [](MultipassBitmap* b) { MultipassBitmap::Free(b); });
        std::vector<const BaseBitmap*> sources;
        for (const auto& p : passImages)
            sources.push_back(p.get());
        const bool ok = merged && lens_ &&
                        lens_->data->StereoMergeImages(lens_->node, merged.get(), sources.data(),
                                                       Int32(sources.size()), BaseContainer(),
                                                       COLORSPACETRANSFORMATION_NONE);
        if (!ok)
            GePrint("The render effect did not merge the " + std::to_string(passes_) +
                    " passes; the frame shows the first pass");
        bitmapToBuffer(ok ? *merged : *passImages.front(), frame);
    }

    // Renders one pass into pixels (width_ × height_ float RGBA). When every ray sees only the
    // environment image, the pass's lookups are kept, and repeated on later frames whose lens
    // work is unchanged (lens_reuse.h).
    void SamplePass(RenderThreads& threads, float* pixels, int pass, int passNumber, int passTotal,
                    FrameExtras extras) {
        std::vector<const Effect*> pixelHooks, lineHooks;
        for (const Effect& e : effects_) {
            if (e.info & VIDEOPOSTINFO_EXECUTEPIXEL)
                pixelHooks.push_back(&e);
            if (e.info & VIDEOPOSTINFO_EXECUTELINE)
                lineHooks.push_back(&e);
        }
        std::atomic<int> rowsDone{0};
        const double rows = height_;
        auto reportRow = [&] {
            const int done = ++rowsDone;
            if (job_.progress && done % 16 == 0)
                job_.progress((passNumber + done / rows) / passTotal);
        };
        auto pixelHook = [&](int x, int y, Rgba& pixel) {
            if (pixelHooks.empty())
                return;
            PixelPost pp = FinishedPixel(pixel, x, y);
            for (const Effect* e : pixelHooks)
                e->data->ExecutePixel(e->node, &pp, x, 0, 0);
        };
        auto lineHook = [&](int y) {
            if (!lineHooks.empty()) {
                PixelPost pp = CompleteRow(pixels + size_t(y) * size_t(width_) * 4, width_, y);
                for (const Effect* e : lineHooks)
                    e->data->ExecuteLine(e->node, &pp);
            }
            reportRow();
        };
        const int n = std::clamp(job_.samplesPerAxis, 1, maxSamplesPerAxis);
        const size_t samples = size_t(width_) * size_t(height_) * size_t(n) * size_t(n);
        if (tracer_.SeesOnlyImage()) {
            std::vector<const BaseList2D*> effectNodes;
            for (const Effect& e : effects_)
                effectNodes.push_back(e.node);
            const ImagePixels& image = *tracer_.EnvironmentImage();
            const LensKey key = MakeLensKey(*doc_, lens_ ? RenderCamera(doc_) : camera_,
                                            render_.GetRenderData(), effectNodes, image);
            if (const KeptTap* taps = kept_.Find(pass, key, samples)) {
                SampleKeptFrame(threads, taps, image, n, pixels, width_, height_, pixelHook,
                                lineHook, extras);
                ++reusedPasses_;
                if (job_.progress)
                    job_.progress(double(passNumber + 1) / double(passTotal));
                return;
            }
            extras.kept = kept_.Record(pass, key, samples);
        }
        if (lens_) {
            VideoPostData* lens = lens_->data;
            SampleFrame(
                threads, tracer_, n, pixels, width_, height_,
                [lens](Ray& ray, double x, double y) { CreateLensRay(lens, ray, x, y); }, pixelHook,
                lineHook, extras);
        } else {
            const Matrix64 mg = camera_->GetMg();
            const double focal = camera_->GetDataInstance()->GetFloat(CAMERA_FOCUS, 36.0);
            const int w = width_, h = height_;
            SampleFrame(
                threads, tracer_, n, pixels, width_, height_,
                [&](Ray& ray, double x, double y) { PinholeRay(mg, focal, w, h, x, y, ray); },
                pixelHook, lineHook, extras);
        }
        if (job_.progress)
            job_.progress(double(passNumber + 1) / double(passTotal));
    }

    BaseDocument* doc_;
    const RenderJob& job_;
    Render render_;
    std::vector<Effect> effects_;
    Effect* lens_ = nullptr;
    BaseObject* camera_ = nullptr;
    RenderScene scene_;
    Tracer tracer_;
    Int32 width_ = 0, height_ = 0;
    int passes_ = 1;
    KeptLensWork kept_;
    int reusedPasses_ = 0;
    bool alpha_ = true;
    double fps_ = 30;
};

} // namespace

bool RenderDocument(BaseDocument* doc, const RenderJob& job, RenderOutcome& outcome,
                    std::string& error) {
    if (!doc) {
        error = "no document to render";
        return false;
    }
    if (job.lastFrame < job.firstFrame) {
        error = "the frame range " + std::to_string(job.firstFrame) + "-" +
                std::to_string(job.lastFrame) + " is empty";
        return false;
    }
    outcome = RenderOutcome();
    FrameDriver driver(doc, job);
    return driver.Run(outcome, error);
}

bool CastDocumentRays(BaseDocument* doc, const std::vector<std::pair<double, double>>& positions,
                      int onlyPass, std::vector<CastRay>& rays, std::string& error) {
    if (!doc) {
        error = "no document";
        return false;
    }
    const RenderJob job;
    FrameDriver driver(doc, job);
    return driver.Rays(positions, onlyPass, rays, error);
}

} // namespace host
