// Turning the tag's and the render effect's settings into the state the render reads.
#include "render_effect_state.h"

#include "Ovrin360CamVP/ovp_ids.h"
#include "OvrinTag/otag_ids.h"
#include "ovrin/ovrin_geometry.h"

namespace {

// A view that leaves image positions as they are: no mirror, no quarter turn.
Bool Unturned(const ViewCell& view) {
    // Only rotations of 90, 180 and 270 count as turned; any other value, 0 included, counts as
    // unturned.
    return !view.flipX && !view.flipY && view.rotation != 90 && view.rotation != 180 &&
           view.rotation != 270;
}

// The field of view that sets the coverage of each projection; a cubemap keeps what it had.
Float ProjectionFieldOfView(const LensState& lens, const BaseContainer& tag) {
    // SetProjection sets at most one flag, so the order of these tests never changes the result.
    if (lens.isFulldome)
        return tag.GetFloat(OVRINTAG_DOME_FOV);
    if (lens.isPanorama)
        return tag.GetFloat(OVRINTAG_PANORAMA_HFOV);
    if (lens.isCylindrical)
        return tag.GetFloat(OVRINTAG_CYLINDER_FOV);
    // A cubemap or an unknown projection keeps the previous value: the last frame's, or 0 before
    // any.
    return lens.fieldOfView;
}

} // namespace

void SetProjection(LensState& lens, Int32 projection) {
    // Each flag is a separate comparison, so an unknown projection value leaves all four off.
    lens.isFulldome = projection == OVRINTAG_PROJECTION_DOME;
    lens.isPanorama = projection == OVRINTAG_PROJECTION_PANORAMA;
    lens.isCylindrical = projection == OVRINTAG_PROJECTION_CYLINDRICAL;
    lens.isCubemap = projection == OVRINTAG_PROJECTION_CUBEMAP;
}

void PrepareLens(LensState& lens, const BaseContainer& tag, const BaseContainer& effect,
                 Bool stereo) {
    // Reading the projection here lets the per-frame call in Execute refresh the lens on its own.
    SetProjection(lens, tag.GetInt32(OVRINTAG_PROJECTION));
    lens.partialPanorama = tag.GetBool(OVRINTAG_PANORAMA_PARTIAL);
    lens.cylinderVertical =
        tag.GetInt32(OVRINTAG_CYLINDER_ORIENTATION) == OVRINTAG_CYLINDER_VERTICAL;
    lens.cylinderHeight = tag.GetFloat(OVRINTAG_CYLINDER_HEIGHT);
    lens.fieldOfView = ProjectionFieldOfView(lens, tag);
    // Longitudes centred on the view direction for the horizontal coverage; latitudes from
    // −π/2 at the bottom.
    const Float t = ofMap(lens.fieldOfView, 0, PI2, 0, 1, false);
    lens.longitudeStart = (1.0 - t) / 2.0;
    lens.longitudeEnd = lens.longitudeStart + t;
    // −π/2 maps to 0 and π/2 to 1, so a minimum of −π/4 gives 0.25.
    lens.latitudeStart = ofMap(tag.GetFloat(OVRINTAG_PANORAMA_LAT_MIN), -PI05, PI05, 0, 1, false);
    lens.latitudeEnd = ofMap(tag.GetFloat(OVRINTAG_PANORAMA_LAT_MAX), -PI05, PI05, 0, 1, false);
    // Read afresh each call, which is why Execute must again turn a custom mask without an image
    // off.
    lens.domeMaskMode = effect.GetInt32(OVRINVP_DOME_MASK);

    lens.stereoActive = stereo;
    // Mono zeroes every stereo field, so a mono render after a stereo one carries no eye settings.
    if (!stereo) {
        lens.domeAxisUp = false;
        lens.eyeShiftPixels = 0;
        lens.eyeSeparation = 0;
        lens.stereoAxis = 0;
        lens.convergenceDistance = 0;
        lens.separationMap = SeparationMapSettings();
        return;
    }
    lens.domeAxisUp = IsFulldomeAxis(&tag);
    lens.stereoAxis = GetStereoAxis(&tag);
    lens.eyeShiftPixels = effect.GetInt32(OVRINVP_STEREO_SHIFT);
    lens.eyeSeparation = tag.GetFloat(OVRINTAG_STEREO_EYE_SEPARATION);
    // A convergence distance only when the tag's convergence mode is nonzero; 0 otherwise.
    lens.convergenceDistance = tag.GetInt32(OVRINTAG_STEREO_CONVERGENCE_MODE) != 0
                                   ? tag.GetFloat(OVRINTAG_STEREO_CONVERGENCE)
                                   : 0.0;
    lens.separationMap = ReadSeparationMapSettings(&tag);
}

Bool PrepareLensPass(LensState& lens, const ViewCell& face, const ViewCell& eye, const Area& area,
                     const Matrix64& worldFromCamera) {
    lens.currentFace = face;
    lens.currentEye = eye;
    lens.renderArea = area;
    // Quotients taken in single precision, then widened: a width of 1920 gives the float nearest
    // 1/1920, not the double one; the size is set even for an area that is not usable.
    lens.pixelSize =
        Vector64(Float(1.0f / Float32(area.width)), Float(1.0f / Float32(area.height)), 0);
    // Reset each pass to 10 pixels.
    lens.overscanPixels = 10;
    const Bool usable = area.width >= 2 && area.height >= 2;
    // The shortcut needs a usable mono dome pass with neither view mirrored nor turned.
    lens.plainDomeRays = usable && lens.isFulldome && !lens.stereoActive && !lens.isCylindrical &&
                         Unturned(face) && Unturned(eye);
    // Only stereo prepares an eye from the camera's matrix; mono gets a default StereoEye.
    lens.eye = lens.stereoActive
                   ? PrepareStereoEye(worldFromCamera, eye.info, lens.stereoAxis, lens.domeAxisUp,
                                      lens.convergenceDistance, lens.eyeSeparation)
                   : StereoEye();
    return usable;
}

MergeSettings PrepareMerge(const BaseContainer& effect, Bool stereo) {
    MergeSettings m;
    // Mono returns every merge setting off.
    if (!stereo)
        return m;
    const Int32 output = effect.GetInt32(OVRINVP_STEREO_OUTPUT);
    m.stereoAnaglyph = output == OVRINVP_STEREO_OUTPUT_ANAGLYPH;
    m.stereoSideBySide = output == OVRINVP_STEREO_OUTPUT_SIDE_BY_SIDE;
    m.stereoInterlaced = output == OVRINVP_STEREO_OUTPUT_INTERLACED;
    const Int32 arrangement = effect.GetInt32(OVRINVP_STEREO_ARRANGEMENT);
    // Both split flags need side-by-side output, so at most one arrangement applies.
    m.splitWidth = m.stereoSideBySide && arrangement == OVRINVP_STEREO_ARRANGEMENT_WIDTH;
    m.splitHeight = m.stereoSideBySide && arrangement == OVRINVP_STEREO_ARRANGEMENT_HEIGHT;
    m.swapEyes = effect.GetBool(OVRINVP_STEREO_SWAP);
    m.anaglyphColors = effect.GetInt32(OVRINVP_ANAGLYPH_COLORS);
    m.anaglyphMethod = effect.GetInt32(OVRINVP_ANAGLYPH_METHOD);
    m.anaglyphGamma = effect.GetFloat(OVRINVP_ANAGLYPH_GAMMA);
    m.interlacePattern = effect.GetInt32(OVRINVP_INTERLACE_PATTERN);
    return m;
}

EyeLayout PrepareEyeLayout(const BaseContainer& effect, const MergeSettings& merge, Bool stereo,
                           Int32 eyeCount) {
    EyeLayout layout;
    layout.stereo = stereo;
    layout.eyeCount = eyeCount;
    layout.swapEyes = merge.swapEyes;
    // The single channel is read whether or not the render is stereo.
    layout.singleChannel = effect.GetInt32(OVRINVP_STEREO_CHANNEL);
    layout.splitWidth = merge.splitWidth;
    layout.splitHeight = merge.splitHeight;
    layout.sideBySide = merge.stereoSideBySide;
    layout.leftFlipX = effect.GetBool(OVRINVP_LEFT_FLIP_X);
    layout.leftFlipY = effect.GetBool(OVRINVP_LEFT_FLIP_Y);
    layout.rightFlipX = effect.GetBool(OVRINVP_RIGHT_FLIP_X);
    layout.rightFlipY = effect.GetBool(OVRINVP_RIGHT_FLIP_Y);
    return layout;
}

OverlaySettings PrepareOverlays(const BaseContainer& effect, Bool fulldome) {
    OverlaySettings o;
    // Overlays need a dome projection as well as the switch; otherwise every show flag stays 0 and
    // the logo is none.
    o.overlayEnabled = effect.GetBool(OVRINVP_DOME_OVERLAYS) && fulldome;
    if (o.overlayEnabled) {
        o.showInfo = effect.GetBool(OVRINVP_OVERLAY_INFO);
        o.showFrameNumber = effect.GetBool(OVRINVP_OVERLAY_FRAME);
        o.showTimecode = effect.GetBool(OVRINVP_OVERLAY_TIMECODE);
        o.showText = effect.GetBool(OVRINVP_OVERLAY_TEXT);
        o.logoMode = effect.GetInt32(OVRINVP_LOGO);
    } else {
        o.logoMode = OVRINVP_LOGO_NONE;
    }
    // The timecode offset, text and size are read even with overlays off; OpenPass adds the offset
    // to each pass's time regardless.
    o.timecodeOffset = effect.GetTime(OVRINVP_TIMECODE_OFFSET);
    o.overlayText = effect.GetString(OVRINVP_TEXT);
    o.textSize = effect.GetFloat(OVRINVP_TEXT_SIZE);
    return o;
}

PublishSettings PreparePublishing(const BaseContainer& effect, Bool interactiveHost) {
    PublishSettings p;
    // Publishing needs an interactive host; the mode is read in any case.
    p.syphonEnabled = effect.GetBool(OVRINVP_SYPHON) && interactiveHost;
    p.syphonMode = effect.GetInt32(OVRINVP_SYPHON_MODE);
    return p;
}
