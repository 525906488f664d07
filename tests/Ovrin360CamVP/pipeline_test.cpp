// The render effect driven through the host's render protocol by hand: the start-of-render
// check and its console messages, editor-view renders, dome blanking, the cubemap's switch of the
// render settings and the pass order across frames.
#include "C4DSyphonServer.h"
#include "Ovrin360CamVP/ovp_ids.h"
#include "OvrinTag/otag_ids.h"
#include "OvrinTag/ovrin_fixture.h"
#include "c4d_basedraw.h"
#include "c4d_console.h"
#include "c4d_render.h"
#include "c4d_shader.h"
#include "c4d_shader_kinds.h"
#include "render_state.h"
#include "syphon_directory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Each expected console line is compared as a whole string against what the effect prints, so its
// text must match the printed message character for character.
const std::string noCameraLine =
    "--- Ovrin360Cam: No Ovrin camera found! Create a camera on the Plugins Menu.";
const std::string noTagLine =
    "--- Ovrin360Cam: No Ovrin tag found! Add a Ovrin tag to the active camera.";
const std::string alphaOffLine = "--- Ovrin360Cam: Alpha channel disabled for Stereoscopic render";

// GetRenderInfo is expected to return this value whenever the start-of-render check passes and 0
// whenever it fails; lensActive is expected to be 1 and 0 in the same cases.
constexpr Int32 activeInfo = 0x430; // custom lens, per-pixel and per-line hooks

// Builds on OvrinDocument, which supplies the document, its render settings, the camera and tag
// helpers and the effect under test. Each test drives the effect's entry points by hand, in the
// order the host's renderer would call them.
class Pipeline : public OvrinDocument {
protected:
    // Every test starts at 64 × 64 unless it calls SetSize. insideDome64, the 3096-pixel count and
    // the 32-column eye halves below all rely on that size.
    void SetUp() override {
        OvrinDocument::SetUp();
        SetSize(64, 64);
    }

    // Starts over with an empty document, for tables of scenes in one test.
    void NewDocument() {
        // Tearing down and setting up again gives each table row a new document and effect. It
        // also resets the size to 64 × 64, so a row must call SetSize after NewDocument, not
        // before.
        TearDown();
        SetUp();
    }

    // Width and height are written as floats into the container. Allocate copies that container
    // into the render, so a size must be set before Allocate to take effect.
    void SetSize(Int32 w, Int32 h) {
        rd->GetDataInstance()->SetFloat(RENDERDATA_WIDTH, w);
        rd->GetDataInstance()->SetFloat(RENDERDATA_HEIGHT, h);
    }

    // Returns the camera rather than the tag, so a caller can link the render view to it or reach
    // the tag's settings through TagData. A disabled tag is still added, which lets the start
    // check see a tag that is switched off.
    BaseObject* TaggedCamera(Int32 projection, Bool enabled = true) {
        BaseObject* op = AddCamera();
        BaseTag* t = AddTag(op);
        EXPECT_NE(t, nullptr);
        t->GetDataInstance()->SetBool(OVRINTAG_ENABLED, enabled);
        t->GetDataInstance()->SetInt32(OVRINTAG_PROJECTION, projection);
        return op;
    }
    // Finds the tag by ID_OVRINTAG and dereferences it without a check, so the camera must carry a
    // tag. The reference is to the live container: a change made after one Allocate is seen by the
    // next one.
    static BaseContainer& TagData(BaseObject* cam) {
        return *cam->GetTag(ID_OVRINTAG)->GetDataInstance();
    }
    // The effect's own settings container. Values written here are read when Allocate runs the
    // start check and when the frame sequence opens.
    BaseContainer& EffectSettings() const { return *Effect()->GetDataInstance(); }

    // The start-of-render check on a render that carries the render settings, as the host's
    // renderer prepares it; returns the console lines it printed.
    Lines Allocate() {
        // The settings are copied into the render on every call, so edits made between two
        // Allocate calls reach the effect. The effect may then change this copy, which is what the
        // cubemap test reads back through render.GetRenderData.
        render.SetRenderData(*rd->GetDataInstance());
        // Collects whatever the effect prints while it is in scope. Its Lines are read before it
        // ends, so each call returns only that check's messages.
        host::ConsoleCapture console;
        EffectData()->AllocateBuffers(Effect(), &render, doc);
        return console.Lines();
    }

    // Passes the fixture's single render to every entry point. Tests open the sequence, then the
    // frame, then the render pass with open set to true, and close them in reverse order with open
    // set to false.
    void Call(VIDEOPOSTCALL point, Bool open, Int32 frame = 0) {
        CallEffect(render, point, open, frame);
    }

    // The host's notice that a render into the editor view starts or ends.
    void NotifyEditorRender(Bool start) {
        // The notice carries this document and external set to false. Tests send it with start
        // true before Allocate, so the check already knows the coming render is in the editor
        // view, and with false after the sequence closes.
        RenderNotificationData note;
        note.doc = doc;
        note.start = start;
        note.external = false;
        EffectData()->Message(Effect(), MSG_MULTI_RENDERNOTIFICATION, &note);
    }

    // An image of w × h pixels, each (0.2, 0.4, 0.6) plus alpha 0.5 when comp is 4, handed to
    // ExecutePixel pixel by pixel through one line record per row (col at the row's start, so
    // the effect must find pixel x at x − xmin).
    std::vector<Float32> ShadedImage(Int32 w, Int32 h, Int32 comp = 4) {
        const Float32 fill[4] = {0.2f, 0.4f, 0.6f, 0.5f};
        // One float per component for every pixel, rows stored back to back.
        std::vector<Float32> image(size_t(w) * size_t(h) * size_t(comp));
        // The fill cycles with the component count. With comp 3, every pixel reads (0.2, 0.4, 0.6)
        // and the 0.5 alpha is never stored.
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = fill[i % size_t(comp)];
        for (Int32 y = 0; y < h; ++y) {
            PixelPost pp;
            // col points at the start of row y, not at the image's start, and xmin is 0. An effect
            // that indexed col by line as well would land in the wrong row.
            pp.col = &image[size_t(y) * size_t(w) * size_t(comp)];
            pp.comp = comp;
            pp.xmin = 0;
            pp.xmax = w - 1;
            pp.line = y;
            pp.validLine = true;
            // Each pixel of the row goes through the effect once, with its column as x and zero
            // for the remaining two arguments. Blanking, if any, happens in place inside image.
            for (Int32 x = 0; x < w; ++x)
                EffectData()->ExecutePixel(Effect(), &pp, x, 0, 0);
        }
        return image;
    }

    Render render;
};

// What one pixel of ShadedImage holds: blanked (opaque black) or the fill left alone.
testing::AssertionResult PixelIs(const std::vector<Float32>& image, Int32 w, Int32 x, Int32 y,
                                 bool blanked) {
    // Assumes four floats per pixel. The three-component test inspects its image directly instead.
    const Float32* p = &image[(size_t(y) * size_t(w) + size_t(x)) * 4];
    const std::vector<Float32> got(p, p + 4);
    // The comparison is exact, so a pixel the effect leaves alone must come back with its fill
    // values bit for bit, not merely close to them.
    const std::vector<Float32> want = blanked ? std::vector<Float32>{0.0f, 0.0f, 0.0f, 1.0f}
                                              : std::vector<Float32>{0.2f, 0.4f, 0.6f, 0.5f};
    if (got == want)
        return testing::AssertionSuccess();
    // An AssertionResult lets a failing EXPECT_TRUE name the pixel and what it held, rather than
    // just reporting false.
    return testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is (" << got[0] << ", " << got[1] << ", " << got[2]
           << ", " << got[3] << "), expected " << (blanked ? "blanked" : "untouched");
}

// ---- The start-of-render check ------------------------------------------------------------

TEST_F(Pipeline, StartCheckReportsAMissingCameraOrTagAndStaysOutOfTheRender) {
    // Each row gives the scene to build, the console lines the check must print (in order) and the
    // render info it must report.
    struct Case {
        const char* name;
        std::function<void()> scene;
        Lines console;
        Int32 info;
    } cases[] = {
        {"empty document", [] {}, {noCameraLine}, 0},
        {"a camera without a tag", [&] { AddCamera(); }, {noCameraLine}, 0},
        {"the only tag is switched off",
         [&] { TaggedCamera(OVRINTAG_PROJECTION_DOME, false); },
         {noCameraLine},
         0},
        {"render view linked to an untagged camera while another has an enabled tag",
         [&] {
             TaggedCamera(OVRINTAG_PROJECTION_DOME);
             doc->GetRenderBaseDraw()->SetSceneCamera(AddCamera());
         },
         {noTagLine},
         0},
        {"render view linked to a camera whose tag is switched off",
         [&] {
             // An enabled tagged camera exists, but the view is linked to one whose tag is off.
             // The expected outcome is silence and an inactive effect, unlike the linked untagged
             // camera above, which prints noTagLine.
             TaggedCamera(OVRINTAG_PROJECTION_DOME);
             doc->GetRenderBaseDraw()->SetSceneCamera(
                 TaggedCamera(OVRINTAG_PROJECTION_DOME, false));
         },
         {},
         0},
        {"an enabled tag", [&] { TaggedCamera(OVRINTAG_PROJECTION_DOME); }, {}, activeInfo},
        {"render view linked to a tagged camera",
         [&] {
             // The untagged camera is added first, so the linked tagged camera is not the only
             // camera in the scene. The check must follow the view's link, and it succeeds with no
             // message.
             AddCamera();
             doc->GetRenderBaseDraw()->SetSceneCamera(TaggedCamera(OVRINTAG_PROJECTION_PANORAMA));
         },
         {},
         activeInfo},
    };
    // Counts the rows actually run. The final count of 7 must change whenever a row is added or
    // removed.
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new document per row, so cameras and tags from the previous scene cannot change this
        // row's result.
        NewDocument();
        // Every document gets the render effect, with or without a tag to add it.
        ASSERT_NE(FindOvrinVideoPost(doc, true), nullptr);
        c.scene();
        EXPECT_EQ(Allocate(), c.console);
        EXPECT_EQ(EffectData()->GetRenderInfo(Effect()), c.info);
        // lensActive is compared as an integer: 1 when info is non-zero, otherwise 0.
        EXPECT_EQ(EffectData()->lens.lensActive, c.info ? 1 : 0);
        ++checked;
    }
    EXPECT_EQ(checked, 7);
}

// The same effect instance is checked twice within one document. The second check must turn off
// what the first one turned on.
TEST_F(Pipeline, AFailedCheckSwitchesAnEffectOffThatWasActiveInTheLastRender) {
    TaggedCamera(OVRINTAG_PROJECTION_DOME);
    EXPECT_EQ(Allocate(), Lines{});
    ASSERT_EQ(EffectData()->GetRenderInfo(Effect()), activeInfo);

    // Linking the view to a plain camera makes the next check fail with noTagLine, even though the
    // tagged camera is still in the scene.
    BaseObject* plain = AddCamera();
    doc->GetRenderBaseDraw()->SetSceneCamera(plain);
    EXPECT_EQ(Allocate(), Lines{noTagLine});
    EXPECT_EQ(EffectData()->GetRenderInfo(Effect()), 0);

    // Without the lens every entry point leaves the render alone: no ray is made.
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
    Call(VIDEOPOSTCALL_RENDER, true);
    // The ray is preset to arbitrary values, so any write by CreateRay would show up in the
    // comparison below.
    Ray ray;
    ray.p = Vector64(1, 2, 3);
    ray.v = Vector64(4, 5, 6);
    // (32, 32) is the middle of the 64 × 64 image, a point an active dome lens would surely map.
    EffectData()->CreateRay(&ray, 32, 32);
    EXPECT_EQ(ray.p, Vector64(1, 2, 3));
    EXPECT_EQ(ray.v, Vector64(4, 5, 6));
    const std::vector<Float32> image = ShadedImage(64, 64);
    // For (0, 0), a = b = −63 and 3969 + 3969 > 3969, so the pixel lies outside the dome circle;
    // an active dome would have blanked it.
    EXPECT_TRUE(PixelIs(image, 64, 0, 0, false)); // a dome corner, not blanked
}

// ---- Editor-view renders ------------------------------------------------------------------

TEST_F(Pipeline, EditorViewRendersFollowTheTagsEditorSwitchesAndLinkTheCameraForTheSequence) {
    // In the rows, an unlinked view follows OVRINTAG_EDITOR_RENDER alone and a linked view follows
    // OVRINTAG_EDITOR_RENDER_VIEW alone. The second and fourth rows set the other switch on to
    // prove that it is ignored.
    struct Case {
        const char* name;
        bool viewLinked;   // the editor view already looks through the tagged camera
        bool editorRender; // OVRINTAG_EDITOR_RENDER
        bool renderView;   // OVRINTAG_EDITOR_RENDER_VIEW
        bool active;
    } cases[] = {
        {"own view camera, editor render on", false, true, false, true},
        {"own view camera, editor render off", false, false, true, false},
        {"camera view, view switch on", true, false, true, true},
        {"camera view, view switch off", true, true, false, false},
    };
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a new document, so the view link made in a linked row does not
        // carry over.
        NewDocument();
        BaseObject* cam = TaggedCamera(OVRINTAG_PROJECTION_DOME);
        TagData(cam).SetBool(OVRINTAG_EDITOR_RENDER, c.editorRender);
        TagData(cam).SetBool(OVRINTAG_EDITOR_RENDER_VIEW, c.renderView);
        BaseDraw* view = doc->GetRenderBaseDraw();
        if (c.viewLinked)
            view->SetSceneCamera(cam);

        // Kept alive to the end of the loop body, so the notification, the check and the sequence
        // all run under the editor-rendering state.
        host::RenderState::Scope editorRendering(CHECKISRUNNING_EDITORRENDERING);
        NotifyEditorRender(true);
        EXPECT_EQ(Allocate(), Lines{});
        EXPECT_EQ(EffectData()->GetRenderInfo(Effect()), c.active ? activeInfo : 0);
        Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
        // An active render looks through the tagged camera; the link it made is undone at the
        // end, a link the user made stays.
        EXPECT_EQ(view->GetSceneCamera(doc), c.active || c.viewLinked ? cam : nullptr);
        Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);
        NotifyEditorRender(false);
        // After the sequence closes and the end notice is sent, only a user's link remains. The
        // first row's view is back to no camera.
        EXPECT_EQ(view->GetSceneCamera(doc), c.viewLinked ? cam : nullptr);
        ++checked;
    }
    EXPECT_EQ(checked, 4);
}

TEST_F(Pipeline, EditorViewRendersBlankEverythingOutsideTheAreaFittedToTheTagsAspect) {
    // 64 × 64 fitted to 2:1 keeps rows 16..47 (letter-box); a cubemap fits to 1:1, so 64 × 32
    // keeps columns 16..47 (pillar-box).
    struct Case {
        const char* name;
        Int32 projection;
        // The requested output aspect. The cubemap row sets 6.0, yet its expected area is square.
        Float aspect;
        Int32 w, h;
        Int32 first, last; // kept rows (letter-box) or columns (pillar-box)
        bool rows;
    } cases[] = {
        {"panorama 2:1 in a square view", OVRINTAG_PROJECTION_PANORAMA, 2.0, 64, 64, 16, 47, true},
        {"cubemap in a 2:1 view", OVRINTAG_PROJECTION_CUBEMAP, 6.0, 64, 32, 16, 47, false},
        {"panorama 2:1 in a 2:1 view", OVRINTAG_PROJECTION_PANORAMA, 2.0, 64, 32, 0, 63, false},
    };
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        // Set after NewDocument, because NewDocument resets the size to 64 × 64.
        SetSize(c.w, c.h);
        BaseObject* cam = TaggedCamera(c.projection);
        TagData(cam).SetFloat(OVRINTAG_ASPECT, c.aspect);

        host::RenderState::Scope editorRendering(CHECKISRUNNING_EDITORRENDERING);
        NotifyEditorRender(true);
        Allocate();
        ASSERT_EQ(EffectData()->GetRenderInfo(Effect()), activeInfo);
        Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
        // Frame and render pass are opened before ShadedImage, because blanking happens in
        // ExecutePixel while the pass is open.
        Call(VIDEOPOSTCALL_FRAME, true);
        Call(VIDEOPOSTCALL_RENDER, true);
        const std::vector<Float32> image = ShadedImage(c.w, c.h);
        int blanked = 0;
        for (Int32 y = 0; y < c.h; ++y)
            for (Int32 x = 0; x < c.w; ++x) {
                // Letter-box rows compare the row index with the kept range; pillar-box rows
                // compare the column index.
                const Int32 along = c.rows ? y : x;
                const bool outside = along < c.first || along > c.last;
                EXPECT_TRUE(PixelIs(image, c.w, x, y, outside));
                blanked += outside;
            }
        // Expected totals: 4096 − 32·64 = 2048 blanked for the first row, 2048 − 32·32 = 1024 for
        // the cubemap, and 2048 − 64·32 = 0 when the aspects already match.
        EXPECT_EQ(blanked, c.w * c.h - (c.last - c.first + 1) * (c.rows ? c.w : c.h));
        Call(VIDEOPOSTCALL_RENDER, false);
        Call(VIDEOPOSTCALL_FRAME, false);
        Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);
        NotifyEditorRender(false);
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

// ---- Dome blanking ------------------------------------------------------------------------

// Pixel (x, y) of a 64 × 64 dome lies inside the circle through the edge pixels' centres:
// u = x/63, v = y/63 and (2u − 1)² + (1 − 2v)² ≤ 1, in integers. Sums of two odd squares are
// never 63², so no pixel sits on the circle itself.
bool insideDome64(Int32 x, Int32 y) {
    // Doubling the coordinates keeps the test in integers: (2u − 1)·63 = 2x − 63. For example, (0,
    // 31) gives 3969 + 1 > 3969, which is outside, while (1, 31) gives 3721 + 1, which is inside.
    const Int32 a = 2 * x - 63, b = 2 * y - 63;
    return a * a + b * b <= 63 * 63;
}

TEST_F(Pipeline, FulldomeMaskModeZeroBlanksOutsideTheCircleOnly) {
    // The panorama row keeps the circle mask on and still expects nothing blanked, so the mask
    // applies only to the dome projection.
    struct Case {
        const char* name;
        Int32 projection;
        Int32 maskMode;
        bool blanks;
    } cases[] = {
        {"dome, circle mask", OVRINTAG_PROJECTION_DOME, OVRINVP_DOME_MASK_CIRCLE, true},
        {"dome, no mask", OVRINTAG_PROJECTION_DOME, OVRINVP_DOME_MASK_NONE, false},
        {"panorama, circle mask", OVRINTAG_PROJECTION_PANORAMA, OVRINVP_DOME_MASK_CIRCLE, false},
    };
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        TaggedCamera(c.projection);
        // The mask mode is an effect setting, not a tag setting, and must be written before
        // Allocate.
        EffectSettings().SetInt32(OVRINVP_DOME_MASK, c.maskMode);
        Allocate();
        ASSERT_EQ(EffectData()->GetRenderInfo(Effect()), activeInfo);
        Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
        Call(VIDEOPOSTCALL_FRAME, true);
        Call(VIDEOPOSTCALL_RENDER, true);
        const std::vector<Float32> image = ShadedImage(64, 64);
        int blanked = 0;
        for (Int32 y = 0; y < 64; ++y)
            for (Int32 x = 0; x < 64; ++x) {
                // Pixels are expected to be blanked only when the row's mask blanks and the pixel
                // lies outside the circle.
                const bool outside = c.blanks && !insideDome64(x, y);
                EXPECT_TRUE(PixelIs(image, 64, x, y, outside));
                blanked += outside;
            }
        // 3096 of 4096 pixels lie inside: the circle's radius is 31.5 pixels, π·31.5² ≈ 3117.
        EXPECT_EQ(blanked, c.blanks ? 4096 - 3096 : 0);
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

// A mono dome with unturned views takes CreateRay's short way; its rays are bit for bit those
// of the full lens, inside the image, in its overscan margin, beyond it and between pixels.
TEST_F(Pipeline, PlainDomePassesCastTheFullLensRays) {
    // Rows whose plain flag is false only check that the short way is off; the comparison loop is
    // skipped for them.
    struct Case {
        const char* name;
        Int32 projection;
        Int32 maskMode;
        bool stereo;
        bool plain;
    } cases[] = {
        {"dome, circle mask", OVRINTAG_PROJECTION_DOME, OVRINVP_DOME_MASK_CIRCLE, false, true},
        {"dome, rays outside the circle", OVRINTAG_PROJECTION_DOME, OVRINVP_DOME_MASK_NONE, false,
         true},
        {"stereo dome", OVRINTAG_PROJECTION_DOME, OVRINVP_DOME_MASK_CIRCLE, true, false},
        {"panorama", OVRINTAG_PROJECTION_PANORAMA, OVRINVP_DOME_MASK_CIRCLE, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        BaseObject* cam = TaggedCamera(c.projection);
        // The camera is moved and turned, so both ways must apply the same non-trivial camera
        // matrix for their rays to match.
        cam->SetRelPos(Vector(10, -20, 30));
        cam->SetRelRot(Vector(0.3, -0.2, 0.1));
        EffectSettings().SetInt32(OVRINVP_DOME_MASK, c.maskMode);
        // A stereo render is expected to turn the short way off even with the dome's circle mask.
        rd->GetDataInstance()->SetBool(RENDERDATA_STEREO, c.stereo);
        Allocate();
        Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
        Call(VIDEOPOSTCALL_FRAME, true);
        Call(VIDEOPOSTCALL_RENDER, true);
        Ovrin360CamVP* lens = EffectData();
        EXPECT_EQ(lens->lens.plainDomeRays, c.plain);
        if (!lens->lens.plainDomeRays)
            continue;
        int differing = 0, rays = 0, noRays = 0;
        // The grid runs from 12 pixels before the image to 12 past its 64th column and row, in
        // steps of 0.75, which is 118 positions per axis and 13924 in all. It hits pixel centres
        // and points between them.
        for (Float y = -12; y <= 76; y += 0.75)
            for (Float x = -12; x <= 76; x += 0.75) {
                Ray shortWay, fullWay;
                lens->CreateRay(&shortWay, x, y);
                // Clearing the flag forces the full way for the same position. Setting it again
                // afterwards makes the next position's first call take the short way.
                lens->lens.plainDomeRays = false;
                lens->CreateRay(&fullWay, x, y);
                lens->lens.plainDomeRays = true;
                // memcmp compares the bits, so it is stricter than ==: a −0.0 against a 0.0, or
                // differing NaNs, count as different.
                const bool same = std::memcmp(&shortWay.p, &fullWay.p, sizeof(Vector64)) == 0 &&
                                  std::memcmp(&shortWay.v, &fullWay.v, sizeof(Vector64)) == 0;
                // Only the first three differing positions are reported, to keep the output short;
                // all of them are counted.
                if (!same && ++differing <= 3)
                    ADD_FAILURE() << "position (" << x << ", " << y << ")";
                (IsNoSample(fullWay) ? noRays : rays)++;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(rays, 1000); // both kinds of position were tried
        EXPECT_GT(noRays, 1000);

        // A new area (here one too small for rays) takes the full way again.
        EXPECT_FALSE(PrepareLensPass(lens->lens, lens->lens.currentFace, lens->lens.currentEye,
                                     WholeImageArea(1, 1), cam->GetMg()));
        EXPECT_FALSE(lens->lens.plainDomeRays);
        Ray ray;
        ray.p = ray.v = Vector64(1, 2, 3);
        lens->CreateRay(&ray, 0, 0);
        EXPECT_TRUE(IsNoSample(ray));
    }
}

TEST_F(Pipeline, BlankingAThreeComponentLineLeavesTheNextPixelAlone) {
    // Without an alpha slot, a blanked pixel's fourth float is the next pixel's red.
    TaggedCamera(OVRINTAG_PROJECTION_DOME);
    Allocate();
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
    // Only the sequence and the render pass are opened, with no frame, and the pixels outside the
    // circle are still expected to be blanked.
    Call(VIDEOPOSTCALL_RENDER, true);
    // With three components the fill is (0.2, 0.4, 0.6) per pixel; PixelIs cannot be used here.
    const std::vector<Float32> image = ShadedImage(64, 64, 3);
    int blanked = 0;
    for (Int32 y = 0; y < 64; ++y)
        for (Int32 x = 0; x < 64; ++x) {
            const Float32* p = &image[(size_t(y) * 64 + size_t(x)) * 3];
            const bool outside = !insideDome64(x, y);
            // A blanked pixel must be (0, 0, 0), and the following pixel's three values are
            // checked in turn. A stray alpha write would turn an inside neighbour's red from 0.2
            // to 1 and fail here.
            EXPECT_EQ(std::vector<Float32>(p, p + 3),
                      outside ? (std::vector<Float32>{0.0f, 0.0f, 0.0f})
                              : (std::vector<Float32>{0.2f, 0.4f, 0.6f}))
                << "pixel (" << x << ", " << y << ")";
            blanked += outside;
        }
    // Same 1000 blanked pixels as the four-component dome, since the circle does not depend on the
    // component count.
    EXPECT_EQ(blanked, 4096 - 3096);
}

// ---- The cubemap's multi-camera switch ----------------------------------------------------

TEST_F(Pipeline, CubemapLayoutsOtherThanSingleFaceSwitchTheRenderToMultiCameraWithoutAlpha) {
    // stereoAfter and alphaAfter are what the render's own copy of the settings must hold after
    // the check.
    struct Case {
        Int32 projection, layout;
        bool stereoBefore;
        bool stereoAfter, alphaAfter;
        Lines console;
    } cases[] = {
        {OVRINTAG_PROJECTION_CUBEMAP, OVRIN_CUBEMAP_CROSS_HORIZONTAL, false, true, false, {}},
        {OVRINTAG_PROJECTION_CUBEMAP, OVRIN_CUBEMAP_CROSS_VERTICAL, false, true, false, {}},
        {OVRINTAG_PROJECTION_CUBEMAP, OVRIN_CUBEMAP_STRIP_HORIZONTAL, false, true, false, {}},
        {OVRINTAG_PROJECTION_CUBEMAP, OVRIN_CUBEMAP_GRID_HORIZONTAL, false, true, false, {}},
        {OVRINTAG_PROJECTION_CUBEMAP, OVRIN_CUBEMAP_STRIP_VERTICAL, false, true, false, {}},
        {OVRINTAG_PROJECTION_CUBEMAP, OVRIN_CUBEMAP_GRID_VERTICAL, false, true, false, {}},
        {OVRINTAG_PROJECTION_CUBEMAP, OVRIN_CUBEMAP_SINGLE_FACE, false, false, true, {}},
        // A stereo render loses its alpha whatever the layout, and says so.
        {OVRINTAG_PROJECTION_CUBEMAP, OVRIN_CUBEMAP_SINGLE_FACE, true, true, false, {alphaOffLine}},
        // Only a cubemap camera reads the layout.
        {OVRINTAG_PROJECTION_DOME, OVRIN_CUBEMAP_CROSS_HORIZONTAL, false, false, true, {}},
    };
    int checked = 0;
    for (const Case& c : cases) {
        // Rows have no names, so the trace is built from the projection and layout numbers.
        SCOPED_TRACE(testing::Message() << "projection " << c.projection << " layout " << c.layout
                                        << (c.stereoBefore ? " stereo" : ""));
        NewDocument();
        TaggedCamera(c.projection);
        EffectSettings().SetInt32(OVRINVP_CUBEMAP_LAYOUT, c.layout);
        rd->GetDataInstance()->SetBool(RENDERDATA_STEREO, c.stereoBefore);
        // Alpha is always requested, so each row shows whether the check turns it off.
        rd->GetDataInstance()->SetBool(RENDERDATA_ALPHACHANNEL, true);
        // A snapshot by value, compared after the check to prove that the scene's container was
        // not written.
        const BaseContainer userSettings = *rd->GetDataInstance();

        EXPECT_EQ(Allocate(), c.console);
        EXPECT_EQ(EffectData()->GetRenderInfo(Effect()), activeInfo);
        // Read from the render, which is where Allocate put the settings that the effect may
        // rewrite.
        const BaseContainer renderSettings = render.GetRenderData();
        EXPECT_EQ(renderSettings.GetBool(RENDERDATA_STEREO), c.stereoAfter);
        EXPECT_EQ(renderSettings.GetBool(RENDERDATA_ALPHACHANNEL), c.alphaAfter);
        // Only the render's own copy changes; the scene's render settings stay as they were.
        EXPECT_TRUE(*rd->GetDataInstance() == userSettings);
        ++checked;
    }
    EXPECT_EQ(checked, 9);
}

// ---- Passes across frames -----------------------------------------------------------------

// ---- Stereo state ---------------------------------------------------------------------------

TEST_F(Pipeline, StereoSequenceTakesItsOutputFromTheEffectAndItsEyesFromTheCamera) {
    BaseObject* cam = TaggedCamera(OVRINTAG_PROJECTION_PANORAMA);
    cam->SetRelPos(Vector(10, 20, 30));
    BaseContainer& tag = TagData(cam);
    // A separation of 8 puts each eye 4 units from the camera along its x axis. With the camera at
    // x = 10, the eyes are at 14 and 6.
    tag.SetFloat(OVRINTAG_STEREO_EYE_SEPARATION, 8);
    // Mode 0 is expected to give a convergence distance of 0 even though 250 is set next. The 250
    // is used only after the mode changes below.
    tag.SetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE, 0);
    tag.SetFloat(OVRINTAG_STEREO_CONVERGENCE, 250);
    BaseContainer& vp = EffectSettings();
    vp.SetInt32(OVRINVP_STEREO_OUTPUT, OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE);
    vp.SetInt32(OVRINVP_STEREO_ARRANGEMENT, OVRINVP_STEREO_ARRANGEMENT_WIDTH);
    vp.SetBool(OVRINVP_STEREO_SWAP, true);
    // The shift of 3 is expected to reach lens.eyeShiftPixels unchanged.
    vp.SetInt32(OVRINVP_STEREO_SHIFT, 3);
    vp.SetInt32(OVRINVP_ANAGLYPH_COLORS, OVRINVP_ANAGLYPH_COLORS_RED_GREEN);
    vp.SetInt32(OVRINVP_ANAGLYPH_METHOD, OVRINVP_ANAGLYPH_METHOD_HALF_COLOR);
    vp.SetFloat(OVRINVP_ANAGLYPH_GAMMA, 1.5);
    vp.SetInt32(OVRINVP_INTERLACE_PATTERN, OVRINVP_INTERLACE_CHECKERBOARD);
    vp.SetBool(OVRINVP_LEFT_FLIP_X, true);
    vp.SetBool(OVRINVP_RIGHT_FLIP_Y, true);
    rd->GetDataInstance()->SetBool(RENDERDATA_STEREO, true);
    Allocate();
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);

    const Ovrin360CamVP* e = EffectData();
    EXPECT_TRUE(e->lens.stereoActive);
    // Two passes, one per eye, each covering a 32-column half of the 64 × 64 image.
    EXPECT_EQ(e->plan.passCount, 2);
    EXPECT_TRUE(e->merge.stereoSideBySide);
    EXPECT_FALSE(e->merge.stereoAnaglyph);
    EXPECT_FALSE(e->merge.stereoInterlaced);
    EXPECT_TRUE(e->merge.splitWidth);
    EXPECT_FALSE(e->merge.splitHeight);
    EXPECT_TRUE(e->merge.swapEyes);
    EXPECT_EQ(e->lens.eyeShiftPixels, 3);
    EXPECT_EQ(e->merge.anaglyphColors, OVRINVP_ANAGLYPH_COLORS_RED_GREEN);
    EXPECT_EQ(e->merge.anaglyphMethod, OVRINVP_ANAGLYPH_METHOD_HALF_COLOR);
    EXPECT_EQ(e->merge.anaglyphGamma, 1.5);
    EXPECT_EQ(e->merge.interlacePattern, OVRINVP_INTERLACE_CHECKERBOARD);
    EXPECT_EQ(e->lens.eyeSeparation, 8.0);
    EXPECT_EQ(e->lens.convergenceDistance, 0.0); // parallel eyes
    EXPECT_EQ(e->lens.separationShader, nullptr);

    // Swapped: the left half is rendered from the right eye, with the right eye's mirroring,
    // from the camera's position moved half the separation along its x axis.
    struct Eye {
        Int32 channel, firstColumn, lastColumn;
        Bool flipX, flipY;
        const char* name;
        Float x;
    } want[] = {{1, 0, 31, false, true, "1", 14}, {0, 32, 63, true, false, "0", 6}};
    for (Int32 i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ViewCell& eye = e->plan.eyes[i];
        EXPECT_EQ(eye.channel, want[i].channel);
        EXPECT_EQ(eye.area.start.x, want[i].firstColumn);
        EXPECT_EQ(eye.area.end.x, want[i].lastColumn);
        EXPECT_EQ(eye.area.height, 64);
        EXPECT_EQ(eye.flipX, want[i].flipX);
        EXPECT_EQ(eye.flipY, want[i].flipY);
        EXPECT_EQ(eye.info.strName.GetStdString(), want[i].name);
        EXPECT_EQ(eye.info.m.offset, Vector(want[i].x, 20, 30));
    }
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);

    // Converging eyes meet at the tag's distance; an editor-view render is always mono.
    tag.SetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE, 1);
    Allocate();
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
    EXPECT_EQ(e->lens.convergenceDistance, 250.0);
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);
    // Only the notification marks this render as editor-view, and stereo stays on in the settings.
    // The plan must still fall back to one full-width pass on channel 0.
    NotifyEditorRender(true);
    Allocate();
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
    EXPECT_FALSE(e->lens.stereoActive);
    EXPECT_EQ(e->plan.passCount, 1);
    EXPECT_EQ(e->plan.eyes[0].channel, 0);
    EXPECT_EQ(e->plan.eyes[0].area.width, 64);
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);
    NotifyEditorRender(false);
}

// Every member the lens reads, from the settings that give it, through the sequence and pass
// opening as a render runs them.
TEST_F(Pipeline, LensStateComesFromTheTagTheEffectAndTheRenderSettings) {
    using Settings =
        std::function<void(BaseContainer & tag, BaseContainer & effect, BaseContainer & render)>;
    using Check = std::function<void(const LensState&)>;
    struct Case {
        const char* name;
        Int32 projection;
        Settings settings;
        Check check;
    };
    // π/2, used for the partial panorama's latitude limits.
    const Float quarter = PI05;
    const Case cases[] = {
        {"dome", OVRINTAG_PROJECTION_DOME,
         [](BaseContainer& t, BaseContainer& e, BaseContainer&) {
             t.SetFloat(OVRINTAG_DOME_FOV, 3.5);
             t.SetFloat(OVRINTAG_PANORAMA_HFOV, 1.0); // not the dome's
             e.SetInt32(OVRINVP_DOME_MASK, OVRINVP_DOME_MASK_NONE);
         },
         [](const LensState& l) {
             EXPECT_EQ(std::make_tuple(l.isFulldome, l.isPanorama, l.isCylindrical, l.isCubemap),
                       std::make_tuple(1, 0, 0, 0));
             EXPECT_EQ(l.fieldOfView, 3.5);
             EXPECT_EQ(l.domeMaskMode, OVRINVP_DOME_MASK_NONE);
             EXPECT_TRUE(l.plainDomeRays);
         }},
        {"partial panorama", OVRINTAG_PROJECTION_PANORAMA,
         [&](BaseContainer& t, BaseContainer&, BaseContainer&) {
             // A horizontal field of π is half the circle, centred: longitude runs over (1 −
             // 0.5)/2 = 0.25 to 0.75.
             t.SetFloat(OVRINTAG_PANORAMA_HFOV, PI);
             t.SetBool(OVRINTAG_PANORAMA_PARTIAL, true);
             // The latitudes −π/4 and π/2 map to 0.25 and 1.0, which is (lat + π/2)/π as the check
             // below expects.
             t.SetFloat(OVRINTAG_PANORAMA_LAT_MIN, -quarter / 2);
             t.SetFloat(OVRINTAG_PANORAMA_LAT_MAX, quarter);
         },
         [](const LensState& l) {
             EXPECT_EQ(std::make_tuple(l.isFulldome, l.isPanorama, l.isCylindrical, l.isCubemap),
                       std::make_tuple(0, 1, 0, 0));
             EXPECT_TRUE(l.partialPanorama);
             EXPECT_EQ(l.fieldOfView, PI);
             EXPECT_DOUBLE_EQ(l.longitudeStart, 0.25);
             EXPECT_DOUBLE_EQ(l.longitudeEnd, 0.75);
             EXPECT_DOUBLE_EQ(l.latitudeStart, 0.25);
             EXPECT_DOUBLE_EQ(l.latitudeEnd, 1.0);
             EXPECT_FALSE(l.plainDomeRays);
         }},
        {"vertical cylinder", OVRINTAG_PROJECTION_CYLINDRICAL,
         [](BaseContainer& t, BaseContainer&, BaseContainer&) {
             // Three quarters of the circle, centred: the longitude runs from 0.125 to 0.875.
             t.SetFloat(OVRINTAG_CYLINDER_FOV, PI2 * 0.75);
             t.SetInt32(OVRINTAG_CYLINDER_ORIENTATION, OVRINTAG_CYLINDER_VERTICAL);
             t.SetFloat(OVRINTAG_CYLINDER_HEIGHT, 42);
         },
         [](const LensState& l) {
             EXPECT_EQ(l.isCylindrical, 1);
             EXPECT_EQ(l.fieldOfView, PI2 * 0.75);
             EXPECT_DOUBLE_EQ(l.longitudeStart, 0.125);
             EXPECT_DOUBLE_EQ(l.longitudeEnd, 0.875);
             EXPECT_TRUE(l.cylinderVertical);
             EXPECT_EQ(l.cylinderHeight, 42.0);
         }},
        {"single cube face", OVRINTAG_PROJECTION_CUBEMAP,
         [](BaseContainer&, BaseContainer& e, BaseContainer&) {
             e.SetInt32(OVRINVP_CUBEMAP_LAYOUT, OVRIN_CUBEMAP_SINGLE_FACE);
             e.SetInt32(OVRINVP_CUBEMAP_SINGLE_FACE, OVRIN_FACE_UP);
         },
         [](const LensState& l) {
             EXPECT_EQ(l.isCubemap, 1);
             EXPECT_EQ(l.currentFace.channel, OVRIN_FACE_UP);
             EXPECT_FALSE(l.stereoActive);
         }},
        {"stereo fulldome", OVRINTAG_PROJECTION_DOME,
         [](BaseContainer& t, BaseContainer& e, BaseContainer& r) {
             r.SetBool(RENDERDATA_STEREO, true);
             t.SetInt32(OVRINTAG_DOME_AXIS, OVRINTAG_DOME_AXIS_UP);
             t.SetInt32(OVRINTAG_STEREO_AXIS, 3);
             t.SetFloat(OVRINTAG_STEREO_EYE_SEPARATION, 7);
             t.SetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE, 1);
             t.SetFloat(OVRINTAG_STEREO_CONVERGENCE, 300);
             t.SetFloat(OVRINTAG_DOME_FOV, 4);
             // The map is switched on without a linked shader. The lens is expected to record the
             // map as enabled while separationShader stays null.
             t.SetBool(OVRINTAG_SEPARATION_MAP, true); // no shader linked: no copy
             e.SetInt32(OVRINVP_STEREO_SHIFT, 5);
         },
         [](const LensState& l) {
             EXPECT_TRUE(l.stereoActive);
             EXPECT_TRUE(l.domeAxisUp);
             EXPECT_EQ(l.stereoAxis, 3);
             EXPECT_EQ(l.eyeSeparation, 7.0);
             EXPECT_EQ(l.convergenceDistance, 300.0);
             EXPECT_EQ(l.eyeShiftPixels, 5);
             EXPECT_TRUE(l.separationMap.enabled);
             EXPECT_TRUE(l.separationMap.domeMaster);
             EXPECT_EQ(l.separationMap.fieldOfView, 4.0);
             EXPECT_EQ(l.separationShader, nullptr);
             EXPECT_FALSE(l.plainDomeRays);
             // The first pass is the left eye, 3.5 units along the camera's −x axis, toed in.
             EXPECT_EQ(l.currentEye.channel, 0);
             EXPECT_EQ(l.eye.axis, 3);
             EXPECT_TRUE(l.eye.domeAxisUp);
             EXPECT_TRUE(l.eye.toeIn);
             // A separation of 7 halves to 3.5, and convergence mode 1 gives toe-in.
             EXPECT_NEAR((l.eye.offset - Vector64(-3.5, 0, 0)).GetLength(), 0, 1e-12);
         }},
        {"stereo fisheye", OVRINTAG_PROJECTION_DOME,
         [](BaseContainer& t, BaseContainer&, BaseContainer& r) {
             r.SetBool(RENDERDATA_STEREO, true);
             t.SetInt32(OVRINTAG_DOME_AXIS, OVRINTAG_DOME_AXIS_FORWARD);
             t.SetInt32(OVRINTAG_STEREO_AXIS, 1);
             t.SetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE, 0);
         },
         [](const LensState& l) {
             EXPECT_TRUE(l.stereoActive);
             EXPECT_FALSE(l.domeAxisUp);
             EXPECT_EQ(l.stereoAxis, 1);
             EXPECT_EQ(l.convergenceDistance, 0.0);
             EXPECT_FALSE(l.eye.toeIn);
             EXPECT_FALSE(l.separationMap.enabled);
         }},
    };
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewDocument();
        // A non-square 40 × 30 image, for which overscanPixels is expected to be 10.
        SetSize(40, 30);
        BaseObject* cam = TaggedCamera(c.projection);
        cam->SetRelPos(Vector(1, 2, 3));
        c.settings(TagData(cam), EffectSettings(), *rd->GetDataInstance());
        Allocate();
        Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
        Call(VIDEOPOSTCALL_FRAME, true);
        Call(VIDEOPOSTCALL_RENDER, true);
        // A reference into the effect, read while the first render pass is still open.
        const LensState& l = EffectData()->lens;
        EXPECT_EQ(l.lensActive, 1);
        EXPECT_EQ(l.camera, cam);
        EXPECT_EQ(l.overscanPixels, 10);
        // The first pass covers the first eye's part of the 40 × 30 image.
        const Area& eyeArea = EffectData()->plan.eyes[0].area;
        EXPECT_EQ(l.renderArea.start, eyeArea.start);
        EXPECT_EQ(l.renderArea.width, eyeArea.width);
        // The expected step is computed in single precision and then widened, so it matches the
        // lens only if the lens rounds through Float32 too; 1/40 in double precision would differ.
        EXPECT_EQ(l.pixelSize, Vector64(Float(1.0f / Float32(l.renderArea.width)),
                                        Float(1.0f / Float32(l.renderArea.height)), 0));
        c.check(l);
        Call(VIDEOPOSTCALL_RENDER, false);
        Call(VIDEOPOSTCALL_FRAME, false);
        Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);
        ++checked;
    }
    // Six rows; the count must follow the table.
    EXPECT_EQ(checked, 6);
}

TEST_F(Pipeline, StereoSequenceRendersWithItsOwnCopyOfTheSeparationMap) {
    BaseObject* cam = TaggedCamera(OVRINTAG_PROJECTION_DOME);
    // A colour shader inserted into the document and linked from the tag, so the sequence has a
    // real shader to copy.
    BaseShader* map = BaseShader::Alloc(Xcolor);
    ASSERT_NE(map, nullptr);
    doc->InsertShader(map);
    BaseContainer& tag = TagData(cam);
    tag.SetBool(OVRINTAG_SEPARATION_MAP, true);
    tag.SetLink(OVRINTAG_SEPARATION_MAP_SHADER, map);
    rd->GetDataInstance()->SetBool(RENDERDATA_STEREO, true);
    Allocate();
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
    const BaseShader* copy = EffectData()->lens.separationShader;
    ASSERT_NE(copy, nullptr);
    // Checks only the pointers: the lens must hold a different object from the document's shader.
    EXPECT_NE(copy, map); // the render threads sample a copy, not the document's shader
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);
    // Closing the sequence must drop the copy, so no shader pointer survives between renders.
    EXPECT_EQ(EffectData()->lens.separationShader, nullptr);

    tag.SetBool(OVRINTAG_SEPARATION_MAP, false); // switched off: no copy
    Allocate();
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
    EXPECT_EQ(EffectData()->lens.separationShader, nullptr);
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);
}

TEST_F(Pipeline, StereoCubemapPassesRunFacesOfTheLeftEyeThenTheRightInEveryFrame) {
    // Side by side on 64 × 64: the left eye is columns 0..31, the right 32..63; each eye holds
    // the six faces of the 4 × 3 cross.
    TaggedCamera(OVRINTAG_PROJECTION_CUBEMAP);
    EffectSettings().SetInt32(OVRINVP_CUBEMAP_LAYOUT, OVRIN_CUBEMAP_CROSS_HORIZONTAL);
    EffectSettings().SetInt32(OVRINVP_STEREO_OUTPUT, OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE);
    EffectSettings().SetInt32(OVRINVP_STEREO_ARRANGEMENT, OVRINVP_STEREO_ARRANGEMENT_WIDTH);
    rd->GetDataInstance()->SetBool(RENDERDATA_STEREO, true);
    Allocate();
    Ovrin360CamVP* vp = EffectData();
    ASSERT_EQ(vp->GetRenderInfo(Effect()), activeInfo);
    // Twelve passes, six faces for each of two eyes, are known right after the check, before the
    // sequence opens.
    ASSERT_EQ(vp->plan.passCount, 12);

    Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
    ASSERT_EQ(vp->plan.eyes[0].area.start.x, 0);
    ASSERT_EQ(vp->plan.eyes[1].area.start.x, 32);
    std::vector<Int32> faceChannels;
    // The faces' channels in the plan's order. Pass p must use the channel at index p % 6 of this
    // list.
    for (const ViewCell& f : vp->plan.faces)
        faceChannels.push_back(f.channel);
    std::vector<Int32> sorted = faceChannels;
    std::sort(sorted.begin(), sorted.end());
    ASSERT_EQ(sorted, (std::vector<Int32>{0, 1, 2, 3, 4, 5})); // six distinct faces

    int checked = 0;
    for (Int32 frame = 0; frame < 3; ++frame) {
        Call(VIDEOPOSTCALL_FRAME, true, frame);
        for (Int32 pass = 0; pass < 12; ++pass) {
            SCOPED_TRACE(testing::Message() << "frame " << frame << " pass " << pass);
            Call(VIDEOPOSTCALL_RENDER, true, frame);
            // For example, pass 7 is face 1 of eye 1; every frame repeats the same twelve-pass
            // order.
            const Int32 face = pass % 6, eye = pass / 6;
            EXPECT_EQ(vp->plan.passIndex, pass);
            EXPECT_EQ(vp->lens.currentFace.channel, faceChannels[size_t(face)]);
            EXPECT_EQ(vp->lens.currentEye.channel, eye);
            // The face's cell, placed in its eye's half of the image.
            EXPECT_EQ(vp->lens.renderArea.start.x, vp->plan.faces[face].area.start.x + 32 * eye);
            EXPECT_EQ(vp->lens.renderArea.start.y, vp->plan.faces[face].area.start.y);
            EXPECT_EQ(vp->lens.renderArea.width, vp->plan.faces[face].area.width);
            EXPECT_EQ(vp->lens.renderArea.height, vp->plan.faces[face].area.height);
            Call(VIDEOPOSTCALL_RENDER, false, frame);
            ++checked;
        }
        Call(VIDEOPOSTCALL_FRAME, false, frame);
    }
    // Closed with the last frame's number, 2.
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, false, 2);
    // 3 frames × 12 passes.
    EXPECT_EQ(checked, 36);
}

// ---- Frame publishing -----------------------------------------------------------------------

TEST_F(Pipeline, FramesArePublishedWhileSyphonIsOnAndLinesOnlyInLineMode) {
    const char* const name = "Ovrin 360 Cam";
    // Looks up the server by name each time: −1 means no server is registered, otherwise the
    // result is how many frames it has sent.
    auto frames = [&] {
        const auto server = SyphonDirectory::find(name);
        return server ? server->frameCount : -1;
    };
    std::vector<Float32> row(64 * 4, 1.0f);
    PixelPost line;
    line.col = row.data();
    line.comp = 4;
    line.xmin = 0;
    line.xmax = 63;
    line.line = 5;
    line.validLine = true;
    VPBuffer buffer(64, 64, 4);

    TaggedCamera(OVRINTAG_PROJECTION_PANORAMA);
    EffectSettings().SetBool(OVRINVP_SYPHON, true);
    EffectSettings().SetInt32(OVRINVP_SYPHON_MODE, OVRINVP_SYPHON_MODE_LINES);
    Allocate();
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
    const C4DSyphonServer* pub = C4DSyphonServer::Instance();
    // Opening the sequence must already start the server, with nothing sent yet.
    ASSERT_EQ(frames(), 0);
    // A mono panorama publishes the whole 64 × 64 image as its area.
    EXPECT_EQ(std::vector<Int32>(
                  {pub->width, pub->height, pub->areaX, pub->areaY, pub->areaW, pub->areaH}),
              std::vector<Int32>({64, 64, 0, 0, 64, 64}));
    EXPECT_FALSE(pub->alpha);

    Call(VIDEOPOSTCALL_FRAME, true);
    // In line mode each finished line sends a frame at once.
    EffectData()->ExecuteLine(Effect(), &line);
    EXPECT_EQ(frames(), 1);
    line.validLine = false; // an unfinished line is not shown
    EffectData()->ExecuteLine(Effect(), &line);
    EXPECT_EQ(frames(), 1);
    // Closing the frame sends the whole buffer, so the render must hold one at that moment. It is
    // cleared right after, so no later call sees it.
    render.SetBuffer(&buffer);
    Call(VIDEOPOSTCALL_FRAME, false);
    render.SetBuffer(nullptr);
    EXPECT_EQ(frames(), 2);
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);

    // Whole frames only: finished lines stay unpublished, the frame still goes out.
    EffectSettings().SetInt32(OVRINVP_SYPHON_MODE, OVRINVP_SYPHON_MODE_FRAMES);
    Allocate();
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
    line.validLine = true;
    EffectData()->ExecuteLine(Effect(), &line);
    // Still 2: a finished line sends nothing in frames mode.
    EXPECT_EQ(frames(), 2);
    render.SetBuffer(&buffer);
    Call(VIDEOPOSTCALL_FRAME, false);
    render.SetBuffer(nullptr);
    EXPECT_EQ(frames(), 3);
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);

    // Switched off, the next render stops the server.
    EffectSettings().SetBool(OVRINVP_SYPHON, false);
    Allocate();
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, true);
    EXPECT_EQ(frames(), -1);
    EXPECT_EQ(pub->texture, 0u);
    Call(VIDEOPOSTCALL_FRAMESEQUENCE, false);
    // Stops the shared server even when an assertion failed above, so the next test starts without
    // it.
    C4DSyphonServer::Instance()->shutdown(); // in case an expectation above failed
}

} // namespace
