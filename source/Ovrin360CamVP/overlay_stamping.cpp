// The dome overlays of a render: their images loaded when a sequence opens, and stamped into
// every pass when it closes (mask, logo, then the text canvas).
#include "Ovrin360CamVP.h"

#include "Ovrin360CamVP/dome_overlays.h"
#include "Ovrin360CamVP/ovp_ids.h"
#include "c4d_basebitmap.h"
#include "c4d_clipmap.h"
#include "c4d_general.h"
#include "ovrin/ovrin_console.h"

#include <algorithm>

namespace {

constexpr const char* builtInLogo = "Ovrin360Cam.png";

// Loads file into bitmap; false (the mode falls back) for a missing, unreadable or empty image.
Bool LoadOverlayImage(BaseBitmap* bitmap, const Filename& file) {
    if (file.GetString().IsEmpty())
        return false;
    if (bitmap->Init(file, -1) != IMAGERESULT_OK)
        return false;
    return bitmap->GetBw() > 0 && bitmap->GetBh() > 0;
}

// White text on black becomes white text on transparency: each pixel's red is its alpha.
void AlphaFromBrightness(BaseBitmap* bitmap, Int32 side) {
    BitmapChannel* alpha = bitmap->GetInternalChannel();
    if (!alpha)
        alpha = bitmap->AddChannel(true, false);
    if (!alpha)
        return;
    const Int32 w = std::min(side, bitmap->GetBw()), h = std::min(side, bitmap->GetBh());
    for (Int32 y = 0; y < h; ++y)
        for (Int32 x = 0; x < w; ++x) {
            UInt16 r = 0, g = 0, b = 0;
            bitmap->GetPixel(x, y, &r, &g, &b);
            bitmap->SetPixel(x, y, 255, 255, 255);
            bitmap->SetAlphaPixel(alpha, x, y, r);
        }
}

} // namespace

void Ovrin360CamVP::LoadOverlayImages(const BaseContainer& vpData) {
    logoBitmap->FlushAll();
    maskBitmap->FlushAll();
    if (!lens.isFulldome)
        return;
    if (overlay.logoMode != OVRINVP_LOGO_NONE) {
        const Filename file = overlay.logoMode == OVRINVP_LOGO_CUSTOM
                                  ? vpData.GetFilename(OVRINVP_LOGO_FILE)
                                  : GeGetPluginResourcePath() + Filename(builtInLogo);
        if (!LoadOverlayImage(logoBitmap, file)) {
            logoBitmap->FlushAll();
            overlay.logoMode = OVRINVP_LOGO_NONE;
        }
        OvrinPrintfNull(">>> Logo %ld %ld cpp %ld", long(logoBitmap->GetBw()),
                        long(logoBitmap->GetBh()), long(logoBitmap->GetBt() / 8));
    }
    if (lens.domeMaskMode == OVRINVP_DOME_MASK_CUSTOM) {
        if (!LoadOverlayImage(maskBitmap, vpData.GetFilename(OVRINVP_DOME_MASK_FILE))) {
            maskBitmap->FlushAll();
            lens.domeMaskMode = OVRINVP_DOME_MASK_NONE;
        }
        OvrinPrintfNull(">>> Mask %ld %ld cpp %ld", long(maskBitmap->GetBw()),
                        long(maskBitmap->GetBh()), long(maskBitmap->GetBt() / 8));
    }
}

void Ovrin360CamVP::StampOverlays(VideoPostStruct* vps) {
    const Bool anyText = AnyOverlayText(overlay);
    const Bool mask = lens.domeMaskMode == OVRINVP_DOME_MASK_CUSTOM;
    if (!mask && overlay.logoMode == OVRINVP_LOGO_NONE && !anyText)
        return;
    VPBuffer* buffer = vps->render ? vps->render->GetBuffer(VPBUFFER_RGBA, -1) : nullptr;
    if (!buffer)
        return;
    Area passArea = lens.renderArea;
    if (mask)
        DrawBitmapToVPBuffer(maskBitmap, buffer, passArea, true);
    if (overlay.logoMode != OVRINVP_LOGO_NONE) {
        Area logo = LogoArea(overlay.logoCorner, passArea);
        DrawBitmapToVPBuffer(logoBitmap, buffer, logo, true);
    }
    if (!anyText)
        return;
    GeClipMap* map = GeClipMap::Alloc();
    if (!map)
        return;
    const Int32 n = Int32(overlay.domeDiameter);
    if (map->Init(n, n, 32) == IMAGERESULT_OK) {
        map->BeginDraw();
        DrawOverlayText(*map, overlay, passArea);
        map->EndDraw();
        // The canvas is the clip map's own and is not drawn again, so it is turned into the
        // overlay in place rather than through a copy of a picture the size of the dome.
        if (BaseBitmap* canvas = map->GetBitmap()) {
            AlphaFromBrightness(canvas, n);
            DrawBitmapToVPBuffer(canvas, buffer, passArea, false);
        }
    }
    GeClipMap::Free(map);
}
