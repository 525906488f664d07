// The render effect's state, in groups by who fills them and who reads them. Each group is filled
// in one place from the settings (the functions below, called by the pipeline when a sequence
// and a pass open) and is only read while rays are cast and pixels finished.
#pragma once

#include "c4d_basecontainer.h"
#include "c4d_basetime.h"
#include "c4d_filename.h"
#include "c4d_string.h"
#include "image_areas.h"
#include "ovrin/ovrin_stereo.h"
#include "ovrin/ovrin_stereo_map.h"

class BaseObject;
class BaseShader;

// Everything CreateRay reads: the lens of one render, completed for each pass.
struct LensState {
    // Projection: at most one flag is set.
    Int32 isFulldome = 0;
    Int32 isPanorama = 0;
    Int32 isCylindrical = 0;
    Int32 isCubemap = 0;
    Float fieldOfView = 0;    // dome: full aperture; panorama, cylinder: horizontal coverage
    Float longitudeStart = 0; // horizontal range, longitude fractions
    Float longitudeEnd = 1;
    Float latitudeStart = 0; // vertical range, latitude fractions from the bottom
    Float latitudeEnd = 1;
    Bool partialPanorama = false;
    Bool cylinderVertical = false; // image v sweeps the angle, image u the height
    Float cylinderHeight = 0;
    Int32 domeMaskMode = 0; // 2: rays outside the dome circle too

    // Stereo: every ray gets its own eye.
    Bool stereoActive = false;
    Bool domeAxisUp = false; // the eyes turn about the dome's zenith (camera z)
    Int32 eyeShiftPixels = 0;
    Float eyeSeparation = 0;
    Int32 stereoAxis = 0;
    Float convergenceDistance = 0;
    SeparationMapSettings separationMap;
    BaseShader* separationShader = nullptr; // the render copy of the map; the effect owns it

    // The render and its pass.
    Int32 lensActive = 0;
    const BaseObject* camera = nullptr;
    Area renderArea;
    Vector64 pixelSize;        // (1/width, 1/height, 0) of renderArea, single-precision quotients
    Int32 overscanPixels = 10; // rays up to this far outside the image still get a direction
    ViewCell currentFace;
    ViewCell currentEye;
    StereoEye eye; // currentEye's frame, prepared for the pass (stereo only)
    // A mono dome pass with unturned views: CreateRay skips the steps that leave its rays
    // unchanged (same rays either way).
    Bool plainDomeRays = false;
};

// How the image is cut into passes: the eyes, the faces of each eye, the pass being rendered.
struct PassPlan {
    Vector renderSize; // (output width, output height, 0)
    Area frameArea;    // the whole output (after an editor view's fitting)
    ViewCell faces[6];
    ViewCell eyes[2];
    Int32 faceCount = 1;
    Int32 eyeCount = 1;
    Int32 passCount = 0;
    Int32 passIndex = -1; // −1 before the first pass
};

// How StereoMergeImages combines the eyes.
struct MergeSettings {
    Bool stereoAnaglyph = false;
    Bool stereoSideBySide = false;
    Bool stereoInterlaced = false;
    Bool splitWidth = false;  // side by side: the eyes share the width
    Bool splitHeight = false; // side by side: the eyes share the height
    Bool swapEyes = false;
    Int32 anaglyphColors = 0;
    Int32 anaglyphMethod = 0;
    Float anaglyphGamma = 0;
    Int32 interlacePattern = 0;
};

// The dome overlays of a sequence, and their geometry in the current pass.
struct OverlaySettings {
    Int32 overlayEnabled = 0;
    Int32 showFrameNumber = 0;
    Int32 showTimecode = 0;
    Int32 showInfo = 0;
    Int32 showText = 0;
    Int32 logoMode = 0; // 0 built-in, 1 custom image, 2 none
    BaseTime timecodeOffset{0, 1};
    String overlayText;
    Float textSize = 0;
    Filename documentName;
    Float frameRate = 0;
    BaseTime documentMinTime{0, 1};
    BaseTime documentMaxTime{0, 1};
    BaseTime overlayTime{0, 1}; // the pass's frame time plus timecodeOffset
    Float domeDiameter = 0;
    Float cornerSize = 0;
    Area logoCorner;
};

// Where finished lines and frames go.
struct PublishSettings {
    Int32 syphonEnabled = 0;
    Int32 syphonMode = 0; // 0: every finished line too; otherwise whole frames only
};

// The four projection flags of the tag's projection value.
void SetProjection(LensState& lens, Int32 projection);

// The lens of a render from the tag's and the render effect's settings: projection, ranges,
// mask and, when stereo, the eyes' settings (mono clears them). stereo: the render settings ask
// for a stereoscopic render and it does not go to the editor view. The camera, the activity,
// the separation shader and the pass are left alone.
void PrepareLens(LensState& lens, const BaseContainer& tag, const BaseContainer& effect,
                 Bool stereo);

// The lens of one pass: its face and eye views, its pixel area and the eye's frame (from the
// camera at worldFromCamera). False when the area is under 2 × 2 pixels: the lens then casts
// no rays.
Bool PrepareLensPass(LensState& lens, const ViewCell& face, const ViewCell& eye, const Area& area,
                     const Matrix64& worldFromCamera);

// The merge of a render's eyes from the render effect's settings (all off in mono).
MergeSettings PrepareMerge(const BaseContainer& effect, Bool stereo);

// How the eyes share the image, for the pass plan.
EyeLayout PrepareEyeLayout(const BaseContainer& effect, const MergeSettings& merge, Bool stereo,
                           Int32 eyeCount);

// The overlay switches and text of a sequence from the render effect's settings: all off (logo
// none) unless the overlays are on and the projection is a dome.
OverlaySettings PrepareOverlays(const BaseContainer& effect, Bool fulldome);

// Publishing from the render effect's settings; interactiveHost: the host can show frames to
// other applications.
PublishSettings PreparePublishing(const BaseContainer& effect, Bool interactiveHost);
