// The tag's output aspect and its labels over projection, layout, stereo output and
// arrangement, in both editions; and the fit of the render resolution.
#include "OvrinTag/otag_ids.h"
#include "OvrinTag/otag_output_shape.h"
#include "OvrinTag/ovrin_fixture.h"
#include "c4d_general.h"
#include "ovp_ids.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr Float deg = PI / 180.0;

// One row: the edition, the settings, the expected mono and stereo aspects, and their labels. The
// stereo fields are 0 and empty when stereo output is off.
struct AspectCase {
    const char* what;
    Bool r20;
    ShapeSettings s;
    Float aspect, stereoAspect;
    const char* label;
    const char* stereoLabel;
};

// Defaults to a full 360° × −90°..90° panorama with the effect on. Every other builder starts from
// it, so every case has the effect on unless Off is applied.
ShapeSettings Panorama(Bool partial = false, Float hfov = PI2, Float latMin = -PI05,
                       Float latMax = PI05) {
    ShapeSettings s;
    s.projection = OVRINTAG_PROJECTION_PANORAMA;
    s.partial = partial;
    s.panoramaHfov = hfov;
    s.latMin = latMin;
    s.latMax = latMax;
    s.effectOn = true;
    return s;
}
// Changes only the projection and the cubemap layout; the panorama fields stay, and they still
// drive the vertical-coverage check.
ShapeSettings Projection(Int32 projection, Int32 layout = 0) {
    ShapeSettings s = Panorama();
    s.projection = projection;
    s.cubemapLayout = layout;
    return s;
}
// A horizontal cylinder with the given field of view, radius and height.
ShapeSettings Cylinder(Float fov, Float radius, Float height) {
    ShapeSettings s = Projection(OVRINTAG_PROJECTION_CYLINDRICAL);
    s.cylinderFov = fov;
    s.cylinderRadius = radius;
    s.cylinderHeight = height;
    return s;
}
ShapeSettings Vertical(ShapeSettings s) {
    s.cylinderVertical = true;
    return s;
}
// Turns stereo on. In the case names, arrangement 0 is side by side, 1 is top and bottom, and 2 is
// treated as merged.
ShapeSettings Stereo(ShapeSettings s, Int32 output, Int32 arrangement = 0) {
    s.stereoOn = true;
    s.stereoOutput = output;
    s.stereoArrangement = arrangement;
    return s;
}
// Disables the effect: every aspect becomes 0 and every label empty, whatever the other settings.
ShapeSettings Off(ShapeSettings s) {
    s.effectOn = false;
    return s;
}

constexpr Int32 anaglyph = OVRINVP_STEREO_OUTPUT_ANAGLYPH;
constexpr Int32 sbs = OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE;
constexpr Int32 interlaced = OVRINVP_STEREO_OUTPUT_INTERLACED;
constexpr Int32 single = OVRINVP_STEREO_OUTPUT_SINGLE_CHANNEL;
constexpr Int32 dome = OVRINTAG_PROJECTION_DOME;
constexpr Int32 cubemap = OVRINTAG_PROJECTION_CUBEMAP;
// Fraction of the full turn times circumference over height: for 360°, r 100, h 100 that is 200π /
// 100 = 2π.
const Float cylinderAspect = (PI2 / PI2) * (100 * PI2 / 100);

// Shared by the pure function test and the document test, so the two paths must agree row for row.
const AspectCase aspectCases[] = {
    // Mono, R18.
    {"full panorama", false, Panorama(), 2, 0, "2:1 ", ""},
    {"partial panorama 180° × 0..90°", false, Panorama(true, PI, 0, PI05), 2, 0, " (custom)", ""},
    {"partial panorama a hair under 360°", false, Panorama(true, PI2 - 1e-7), (PI2 - 1e-7) / PI, 0,
     " (custom)", ""},
    // The single-precision 180/π is a little large: 5e-8 under 360° still counts as full.
    {"partial panorama 5e-8 under 360°", false, Panorama(true, PI2 - 5e-8), 2, 0, "2:1 ", ""},
    {"dome", false, Projection(dome), 1, 0, "1:1 ", ""},
    {"cylinder 360°, r 100, h 100", false, Cylinder(PI2, 100, 100), cylinderAspect, 0, " (custom)",
     ""},
    {"cubemap 0", false, Projection(cubemap, 0), 4.0 / 3.0, 0, "4:3 (cross horizontal)", ""},
    {"cubemap 1", false, Projection(cubemap, 1), 0.75, 0, "3:4 (cross vertical)", ""},
    {"cubemap 2", false, Projection(cubemap, 2), 6, 0, "6:1 (horizontal)", ""},
    {"cubemap 3", false, Projection(cubemap, 3), 1.5, 0, "3:2 (horizontal)", ""},
    {"cubemap 4", false, Projection(cubemap, 4), 1.0 / 6.0, 0, "1:6 (vertical)", ""},
    {"cubemap 5", false, Projection(cubemap, 5), 2.0 / 3.0, 0, "2:3 (vertical)", ""},
    {"cubemap 6", false, Projection(cubemap, 6), 1, 0, "1:1 (single channel)", ""},
    {"cubemap 7", false, Projection(cubemap, 7), 0, 0, "", ""},
    {"projection 4", false, Projection(4), 0, 0, "", ""},
    {"effect off", false, Off(Stereo(Projection(dome), sbs)), 0, 0, "", ""},
    // Nothing to divide by: no aspect, no label (not an infinite or negative size).
    {"cylinder of height 0", false, Stereo(Cylinder(PI2, 100, 0), sbs), 0, 0, "", ""},
    {"latitude span 0", false, Stereo(Panorama(true, PI, 0.5, 0.5), anaglyph), 0, 0, "", ""},
    {"latitudes crossed", false, Panorama(true, PI, 0.5, 0.2), 0, 0, "", ""},
    {"cylinder of radius 0", false, Cylinder(PI2, 0, 100), 0, 0, "", ""},
    {"vertical cylinder of radius 0", false, Vertical(Cylinder(PI2, 0, 100)), 0, 0, "", ""},
    {"vertical cylinder of height 0", false, Vertical(Cylinder(PI2, 100, 0)), 0, 0, "", ""},
    // The vertical cylinder sweeps its angle down the image: its shape turned on its side.
    {"vertical cylinder", false, Stereo(Vertical(Cylinder(PI2, 100, 100)), sbs, 0),
     1 / cylinderAspect, 2 / cylinderAspect, " (custom)", " (horizontal)"},
    // Stereo, R18.
    {"full panorama anaglyph", false, Stereo(Panorama(), anaglyph), 2, 2, "2:1 ", "2:1 (merged)"},
    {"full panorama interlaced", false, Stereo(Panorama(), interlaced), 2, 2, "2:1 ",
     "2:1 (merged)"},
    {"full panorama side by side", false, Stereo(Panorama(), sbs, 0), 2, 4, "2:1 ",
     "4:1 (horizontal)"},
    {"full panorama top and bottom", false, Stereo(Panorama(), sbs, 1), 2, 1, "2:1 ",
     "1:1 (vertical)"},
    {"partial panorama side by side", false, Stereo(Panorama(true, PI, 0, PI05), sbs, 0), 2, 4,
     " (custom)", " (horizontal)"},
    {"partial panorama merged", false, Stereo(Panorama(true, PI, 0, PI05), anaglyph), 2, 2,
     " (custom)", " (merged)"},
    {"dome side by side", false, Stereo(Projection(dome), sbs, 0), 1, 2, "1:1 ",
     "2:1 (horizontal)"},
    {"dome top and bottom", false, Stereo(Projection(dome), sbs, 1), 1, 0.5, "1:1 ",
     "1:2 (vertical)"},
    {"dome side by side, arrangement 2", false, Stereo(Projection(dome), sbs, 2), 1, 1, "1:1 ",
     "1:1 (merged)"},
    {"dome single channel", false, Stereo(Projection(dome), single), 1, 1, "1:1 ",
     "1:1 (single channel)"},
    {"cylinder side by side", false, Stereo(Cylinder(PI2, 100, 100), sbs, 0), cylinderAspect,
     2 * cylinderAspect, " (custom)", " (horizontal)"},
    {"cubemap 0 side by side", false, Stereo(Projection(cubemap, 0), sbs, 0), 4.0 / 3.0, 8.0 / 3.0,
     "4:3 (cross horizontal)", "8:3 (horizontal)"},
    {"cubemap 0 top and bottom", false, Stereo(Projection(cubemap, 0), sbs, 1), 4.0 / 3.0,
     2.0 / 3.0, "4:3 (cross horizontal)", "4:6 (vertical)"},
    {"cubemap 1 side by side", false, Stereo(Projection(cubemap, 1), sbs, 0), 0.75, 1.5,
     "3:4 (cross vertical)", "6:4 (horizontal)"},
    {"cubemap 1 top and bottom", false, Stereo(Projection(cubemap, 1), sbs, 1), 0.75, 0.375,
     "3:4 (cross vertical)", "3:8 (vertical)"},
    {"cubemap 2 side by side", false, Stereo(Projection(cubemap, 2), sbs, 0), 6, 12,
     "6:1 (horizontal)", "12:1 (horizontal)"},
    {"cubemap 2 top and bottom", false, Stereo(Projection(cubemap, 2), sbs, 1), 6, 3,
     "6:1 (horizontal)", "6:2 (vertical)"},
    {"cubemap 3 side by side", false, Stereo(Projection(cubemap, 3), sbs, 0), 1.5, 3,
     "3:2 (horizontal)", "6:2 (horizontal)"},
    {"cubemap 3 top and bottom", false, Stereo(Projection(cubemap, 3), sbs, 1), 1.5, 0.75,
     "3:2 (horizontal)", "3:4 (vertical)"},
    {"cubemap 4 side by side", false, Stereo(Projection(cubemap, 4), sbs, 0), 1.0 / 6.0, 1.0 / 3.0,
     "1:6 (vertical)", "2:6 (horizontal)"},
    {"cubemap 4 top and bottom", false, Stereo(Projection(cubemap, 4), sbs, 1), 1.0 / 6.0,
     1.0 / 12.0, "1:6 (vertical)", "1:12 (vertical)"},
    {"cubemap 5 side by side", false, Stereo(Projection(cubemap, 5), sbs, 0), 2.0 / 3.0, 4.0 / 3.0,
     "2:3 (vertical)", "4:3 (horizontal)"},
    {"cubemap 5 top and bottom", false, Stereo(Projection(cubemap, 5), sbs, 1), 2.0 / 3.0,
     1.0 / 3.0, "2:3 (vertical)", "2:6 (vertical)"},
    {"cubemap 6 side by side", false, Stereo(Projection(cubemap, 6), sbs, 0), 1, 2,
     "1:1 (single channel)", "2:1 (horizontal)"},
    {"cubemap 6 top and bottom", false, Stereo(Projection(cubemap, 6), sbs, 1), 1, 0.5,
     "1:1 (single channel)", "1:2 (vertical)"},
    {"cubemap 3 single channel", false, Stereo(Projection(cubemap, 3), single), 1.5, 1.5,
     "3:2 (horizontal)", "3:2 (single channel)"},
    // R20: every projection but the panorama is square.
    {"R20 full panorama", true, Stereo(Panorama(), sbs, 0), 2, 4, "2:1 ", "4:1 (horizontal)"},
    {"R20 full panorama top and bottom", true, Stereo(Panorama(), sbs, 1), 2, 1, "2:1 ",
     "1:1 (vertical)"},
    {"R20 partial panorama", true, Panorama(true, PI, 0, PI05), 2, 0, " (custom)", ""},
    {"R20 dome top and bottom", true, Stereo(Projection(dome), sbs, 1), 1, 0.5, "1:1 ",
     "1:2 (vertical)"},
    {"R20 cylinder", true, Stereo(Cylinder(PI2, 100, 100), sbs, 0), 1, 2, "1:1 ",
     "2:1 (horizontal)"},
    {"R20 cylinder of height 0", true, Cylinder(PI2, 100, 0), 1, 0, "1:1 ", ""},
    {"R20 cubemap 4", true, Stereo(Projection(cubemap, 4), sbs, 1), 1, 0.5, "1:1 ",
     "1:2 (vertical)"},
    {"R20 cubemap 2 merged", true, Stereo(Projection(cubemap, 2), anaglyph), 1, 1, "1:1 ",
     "1:1 (merged)"},
    {"R20 projection 4", true, Projection(4), 1, 0, "1:1 ", ""},
    {"R20 effect off", true, Off(Projection(dome)), 0, 0, "", ""},
};

// Each row goes through ComputeOutputShape directly for its edition, with no document involved.
TEST(OutputShape, TableOverProjectionLayoutStereoOutputAndArrangement) {
    for (const AspectCase& c : aspectCases) {
        const OutputShape a = ComputeOutputShape(c.s, c.r20);
        EXPECT_EQ(a.aspect, c.aspect) << c.what;
        EXPECT_EQ(a.stereoAspect, c.stereoAspect) << c.what;
        EXPECT_EQ(a.label, c.label) << c.what;
        EXPECT_EQ(a.stereoLabel, c.stereoLabel) << c.what;
        // Vertical coverage is latMax − latMin for a partial panorama and π otherwise. It is
        // written even when negative, as for the crossed row (0.2 − 0.5 = −0.3).
        const Float v = c.s.partial ? c.s.latMax - c.s.latMin : PI;
        EXPECT_EQ(a.panoramaVfov, v) << c.what; // written for every projection
    }
}

// The same cases from the settings where they live, evaluated as the host does.
class OutputShapeInDocument : public TaggedCameraDocument {
protected:
    // Every setting except the latitudes goes through Set, as an edit would. The effect's on/off
    // state is its BIT_VPDISABLED bit.
    void Apply(const ShapeSettings& s) {
        Set(tag, OVRINTAG_PROJECTION, GeData(s.projection));
        Set(tag, OVRINTAG_PANORAMA_PARTIAL, GeData(s.partial));
        Set(tag, OVRINTAG_PANORAMA_HFOV, GeData(s.panoramaHfov));
        // Straight into the container: an edit would keep the latitudes apart.
        TagData().SetFloat(OVRINTAG_PANORAMA_LAT_MIN, s.latMin);
        TagData().SetFloat(OVRINTAG_PANORAMA_LAT_MAX, s.latMax);
        Set(tag, OVRINTAG_CYLINDER_FOV, GeData(s.cylinderFov));
        Set(tag, OVRINTAG_CYLINDER_RADIUS, GeData(s.cylinderRadius));
        Set(tag, OVRINTAG_CYLINDER_HEIGHT, GeData(s.cylinderHeight));
        Set(tag, OVRINTAG_CYLINDER_ORIENTATION,
            GeData(Int32(s.cylinderVertical ? OVRINTAG_CYLINDER_VERTICAL
                                            : OVRINTAG_CYLINDER_HORIZONTAL)));
        // Layout, stereo output and arrangement live on the video post effect; the stereo switch
        // lives on the render data.
        Set(Effect(), OVRINVP_CUBEMAP_LAYOUT, GeData(s.cubemapLayout));
        Set(Effect(), OVRINVP_STEREO_OUTPUT, GeData(s.stereoOutput));
        Set(Effect(), OVRINVP_STEREO_ARRANGEMENT, GeData(s.stereoArrangement));
        Set(rd, RENDERDATA_STEREO, GeData(s.stereoOn));
        if (s.effectOn)
            Effect()->DelBit(BIT_VPDISABLED);
        else
            Effect()->SetBit(BIT_VPDISABLED);
    }
};

TEST_F(OutputShapeInDocument, EvaluationWritesTheAspectsAndLabels) {
    for (const AspectCase& c : aspectCases) {
        if (c.r20)
            continue; // the tests link the R18 edition; R20 is checked through ovrin360
        Apply(c.s);
        // Evaluation writes the aspects and labels into the tag's container, where they are read
        // back.
        ASSERT_TRUE(doc->ExecutePasses(nullptr, true, true, true, EXECUTIONFLAGS_NONE));
        EXPECT_EQ(TagData().GetFloat(OVRINTAG_ASPECT), c.aspect) << c.what;
        EXPECT_EQ(TagData().GetFloat(OVRINTAG_STEREO_ASPECT), c.stereoAspect) << c.what;
        EXPECT_EQ(TagData().GetString(OVRINTAG_ASPECT_LABEL).GetStdString(), std::string(c.label))
            << c.what;
        EXPECT_EQ(TagData().GetString(OVRINTAG_STEREO_ASPECT_LABEL).GetStdString(),
                  std::string(c.stereoLabel))
            << c.what;
    }
}

TEST_F(OutputShapeInDocument, DefaultTagIsAFullPanoramaAndVerticalCoverageIsWritten) {
    Set(tag, OVRINTAG_PANORAMA_PARTIAL, GeData(true));
    Set(tag, OVRINTAG_PANORAMA_LAT_MIN, GeData(0.0));
    Set(tag, OVRINTAG_PANORAMA_LAT_MAX, GeData(PI05));
    // The latitude edit alone recomputes the coverage: π/2 − 0 = π/2.
    EXPECT_EQ(TagData().GetFloat(OVRINTAG_PANORAMA_VFOV), PI05); // the edit recomputes
    Set(tag, OVRINTAG_PANORAMA_PARTIAL, GeData(false));
    // After partial is switched off, the evaluation writes the full π and the 2:1 aspect.
    doc->ExecutePasses(nullptr, true, true, true, EXECUTIONFLAGS_NONE);
    EXPECT_EQ(TagData().GetFloat(OVRINTAG_PANORAMA_VFOV), PI);
    EXPECT_EQ(TagData().GetFloat(OVRINTAG_ASPECT), 2.0);
    EXPECT_EQ(TagData().GetString(OVRINTAG_ASPECT_LABEL).GetStdString(), std::string("2:1 "));
    // Positive aspects make the fit buttons editable; none greys them.
    EXPECT_TRUE(
        tag->GetEnabling(DescID(OVRINTAG_FIT_HEIGHT), GeData(), DESCFLAGS_ENABLE_NONE, nullptr));
    // A height of 0 leaves the cylinder with no aspect, so after evaluation the fit width button
    // is greyed.
    Set(tag, OVRINTAG_PROJECTION, GeData(Int32(OVRINTAG_PROJECTION_CYLINDRICAL)));
    Set(tag, OVRINTAG_CYLINDER_HEIGHT, GeData(0.0));
    doc->ExecutePasses(nullptr, true, true, true, EXECUTIONFLAGS_NONE);
    EXPECT_FALSE(
        tag->GetEnabling(DescID(OVRINTAG_FIT_WIDTH), GeData(), DESCFLAGS_ENABLE_NONE, nullptr));
}

// ---- Fit of the render resolution ------------------------------------------------------------

TEST(FitProposal, KeepsOneSideAndRoundsTheOther) {
    using V = FitProposal::Verdict;
    // With fitHeight the width is kept and the height becomes w / target; otherwise the height is
    // kept and the width becomes h · target. Sizes are only checked for Propose.
    struct Case {
        Float w, h, target;
        Bool fitHeight;
        V verdict;
        Float w1, h1;
    } cases[] = {
        {1920, 1080, 1, true, V::Propose, 1920, 1920},
        {1920, 1080, 1, false, V::Propose, 1080, 1080},
        {2048, 1024, 2, true, V::Fits, 0, 0},
        {1000, 1000, 1.0 / 3.0, true, V::Propose, 1000, 3000},
        {1001, 1000, 4.0 / 3.0, true, V::Propose, 1001, 751}, // 750.75 rounds up
        {1000, 999, 4.0 / 3.0, false, V::Propose, 1332, 999}, // 1332.0 exactly
        {1000, 1000, 0, true, V::Refused, 0, 0},              // no aspect
        {1000, 1000, std::nan(""), true, V::Refused, 0, 0},
        {1000, 1000, INFINITY, true, V::Refused, 0, 0},
        {1, 5, 1.0 / 6.0, false, V::Refused, 1, 5},                  // under 2
        {128000, 1000, 1.0 / 6.0, true, V::Refused, 128000, 768000}, // over the max
        {1000, 1000, 1.0 / 128.0, true, V::Propose, 1000, 128000},   // the max itself
    };
    for (const Case& c : cases) {
        // The maximum is passed in, so the rule is tested on its own, apart from the render
        // settings.
        const FitProposal f = ProposeFit(c.w, c.h, c.target, c.fitHeight, RENDERDATA_SIZE_MAX);
        EXPECT_EQ(f.verdict, c.verdict) << c.w << "x" << c.h << " to " << c.target;
        if (c.verdict == V::Propose) {
            EXPECT_EQ(f.width, c.w1) << c.w << "x" << c.h << " to " << c.target;
            EXPECT_EQ(f.height, c.h1) << c.w << "x" << c.h << " to " << c.target;
        }
    }
}

// A person at the dialogs: answers every question with answer and keeps what was shown.
class ScriptedUser : public host::UserInterface {
public:
    // Installs itself as the host's user interface and puts back the previous one when destroyed,
    // so only boxes shown in its scope are recorded.
    explicit ScriptedUser(Int32 answer) : answer_(answer) {
        previous_ = host::SetUserInterface(this);
    }
    ~ScriptedUser() override { host::SetUserInterface(previous_); }
    Int32 ShowMessage(const String& text, Int32 flags) override {
        shown.push_back({text, flags, 0});
        // A box whose low four flag bits say OK only gets OK back; every other box gets the
        // scripted answer.
        return (flags & 0xf) == GEMB_OK ? GEMB_R_OK : answer_;
    }
    std::vector<host::ShownMessage> shown;

private:
    Int32 answer_;
    host::UserInterface* previous_ = nullptr;
};

class FitButtons : public TaggedCameraDocument {
protected:
    void SetUp() override {
        TaggedCameraDocument::SetUp();
        host::ResetEvents();
    }
    void Size(Float w, Float h) {
        Set(rd, RENDERDATA_WIDTH, GeData(w));
        Set(rd, RENDERDATA_HEIGHT, GeData(h));
    }
    // Evaluating first makes the tag's aspects current before the button reads them.
    void Press(Int32 button) {
        doc->ExecutePasses(nullptr, true, true, true, EXECUTIONFLAGS_NONE);
        DescriptionCommand command;
        command.id = DescID(button);
        EXPECT_TRUE(tag->Message(MSG_DESCRIPTION_COMMAND, &command));
    }
    Float W() { return RenderSettings().GetFloat(RENDERDATA_WIDTH); }
    Float H() { return RenderSettings().GetFloat(RENDERDATA_HEIGHT); }
};

TEST_F(FitButtons, DomeAsksToMakeTheSizeSquareAndChangesItOnlyOnYes) {
    Set(tag, OVRINTAG_PROJECTION, GeData(Int32(OVRINTAG_PROJECTION_DOME)));
    Size(1920, 1080);
    {
        ScriptedUser no(GEMB_R_NO);
        // Fit height keeps the width of 1920 and makes a square. 1.7778 is 1920 / 1080 to four
        // places. Answering no leaves the size alone and adds no event.
        Press(OVRINTAG_FIT_HEIGHT);
        ASSERT_EQ(no.shown.size(), 1u);
        EXPECT_EQ(no.shown[0].flags, 0x24); // yes/no with the question icon
        EXPECT_EQ(no.shown[0].text.GetStdString(),
                  std::string("Change the render resolution from 1920 x 1080 to 1920 x 1920?\n"
                              "The aspect changes from 1.7778 to the lens's 1.0000."));
        EXPECT_EQ(W(), 1920.0);
        EXPECT_EQ(H(), 1080.0);
        EXPECT_EQ(host::RecordedEvents().eventAdds, 0);
    }
    {
        ScriptedUser yes(GEMB_R_YES);
        // Fit width keeps the height, so 1920 × 1080 becomes 1080 × 1080. Yes applies it and adds
        // one event.
        Press(OVRINTAG_FIT_WIDTH);
        ASSERT_EQ(yes.shown.size(), 1u);
        EXPECT_NE(yes.shown[0].text.GetStdString().find("1920 x 1080 to 1080 x 1080"),
                  std::string::npos);
        EXPECT_EQ(W(), 1080.0);
        EXPECT_EQ(H(), 1080.0);
        EXPECT_EQ(host::RecordedEvents().eventAdds, 1);
    }
    {
        ScriptedUser yes(GEMB_R_YES); // now it fits: only the notice
        Press(OVRINTAG_FIT_HEIGHT);
        ASSERT_EQ(yes.shown.size(), 1u);
        EXPECT_EQ(yes.shown[0].flags, GEMB_OK);
        EXPECT_EQ(yes.shown[0].text.GetStdString(),
                  "The render resolution already has the lens's aspect.");
    }
}

TEST_F(FitButtons, FullPanoramaThatFitsShowsOnlyTheNotice) {
    // 2048 / 1024 = 2 matches the default full panorama's 2:1, so only the notice box is shown.
    Size(2048, 1024);
    ScriptedUser yes(GEMB_R_YES);
    Press(OVRINTAG_FIT_HEIGHT);
    ASSERT_EQ(yes.shown.size(), 1u);
    EXPECT_EQ(yes.shown[0].flags, GEMB_OK);
    EXPECT_EQ(W(), 2048.0);
    EXPECT_EQ(H(), 1024.0);
}

TEST_F(FitButtons, StereoFitsTheStereoAspect) {
    Set(tag, OVRINTAG_PROJECTION, GeData(Int32(OVRINTAG_PROJECTION_DOME)));
    Set(rd, RENDERDATA_STEREO, GeData(true));
    Set(Effect(), OVRINVP_STEREO_OUTPUT, GeData(Int32(OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE)));
    Size(1000, 1000);
    ScriptedUser yes(GEMB_R_YES);
    // Side by side makes the dome's stereo aspect 2, so fitting the height gives 1000 / 2 = 500.
    Press(OVRINTAG_FIT_HEIGHT);
    EXPECT_EQ(W(), 1000.0);
    EXPECT_EQ(H(), 500.0);
}

TEST_F(FitButtons, NoAspectOrAnImpossibleSizeIsRefusedWithAMessageBox) {
    ScriptedUser yes(GEMB_R_YES);
    Set(tag, OVRINTAG_PROJECTION, GeData(Int32(OVRINTAG_PROJECTION_CYLINDRICAL)));
    Set(tag, OVRINTAG_CYLINDER_HEIGHT, GeData(0.0));
    Size(1000, 500);
    // The cylinder of height 0 has no aspect, so this press is refused.
    Press(OVRINTAG_FIT_HEIGHT);
    // A strip six faces tall from a width at the largest size: far over it.
    Set(tag, OVRINTAG_PROJECTION, GeData(Int32(OVRINTAG_PROJECTION_CUBEMAP)));
    Set(Effect(), OVRINVP_CUBEMAP_LAYOUT, GeData(Int32(OVRIN_CUBEMAP_STRIP_VERTICAL)));
    Size(RENDERDATA_SIZE_MAX, 500);
    // Keeping a width at the maximum with a 1:6 target needs a height six times over it.
    Press(OVRINTAG_FIT_HEIGHT);
    ASSERT_EQ(yes.shown.size(), 2u);
    for (const host::ShownMessage& m : yes.shown) {
        EXPECT_EQ(m.flags, GEMB_OK);
        EXPECT_EQ(m.text.GetStdString().rfind("The render resolution ", 0), 0u)
            << m.text.GetStdString();
        EXPECT_NE(m.text.GetStdString().find("cannot be fitted"), std::string::npos)
            << m.text.GetStdString();
    }
    // Both refusals leave the last size set, and neither adds an event.
    EXPECT_EQ(W(), RENDERDATA_SIZE_MAX);
    EXPECT_EQ(H(), 500.0);
    EXPECT_EQ(host::RecordedEvents().eventAdds, 0);
}

} // namespace
