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
#include <cmath>
#include <vector>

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
void AlphaFromBrightness(BaseBitmap* bitmap) {
    BitmapChannel* alpha = bitmap->GetInternalChannel();
    if (!alpha)
        alpha = bitmap->AddChannel(true, false);
    if (!alpha)
        return;
    const Int32 w = bitmap->GetBw(), h = bitmap->GetBh();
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
    if (anyText)
        StampText(buffer, passArea);
}

void Ovrin360CamVP::StampText(VPBuffer* buffer, const Area& passArea) const {
    // The text is laid out in a square canvas of the dome's diameter over the pass (stretched to
    // the pass when it is not square). Each line is drawn into a canvas of its own box, made
    // white on transparency and blended into the pass: for a square pass the same pixels as one
    // canvas of the whole dome, without a picture of that size to make and blend for a few
    // lines. (A stretched pass scales each box on its own, which may place a glyph up to a pixel
    // differently.)
    GeClipMap* measure = GeClipMap::Alloc();
    if (!measure)
        return;
    const std::vector<PlacedText> lines = LayOutOverlayText(*measure, overlay, passArea);
    GeClipMap::Free(measure);
    const Int32 n = Int32(overlay.domeDiameter);
    const Float scaleX = n > 0 ? Float(passArea.width) / n : 0.0;
    const Float scaleY = n > 0 ? Float(passArea.height) / n : 0.0;
    for (const PlacedText& line : lines) {
        // The line's box with room for glyphs beyond the font's ascent and descent, clipped to
        // the canvas.
        const Int32 pad = line.height / 4 + 1;
        const Int32 x0 = std::max(0, line.x - pad), y0 = std::max(0, line.y - pad);
        const Int32 x1 = std::min(n - 1, line.x + line.width + pad);
        const Int32 y1 = std::min(n - 1, line.y + line.height + pad);
        if (x1 < x0 || y1 < y0)
            continue;
        GeClipMap* map = GeClipMap::Alloc();
        if (!map)
            return;
        BaseContainer font;
        if (map->Init(x1 - x0 + 1, y1 - y0 + 1, 32) == IMAGERESULT_OK &&
            GeClipMap::GetDefaultFont(line.font, &font) && map->SetFont(&font, line.size)) {
            map->BeginDraw();
            map->SetColor(255, 255, 255, 255);
            map->TextAt(line.x - x0, line.y - y0, line.text);
            map->EndDraw();
            if (BaseBitmap* canvas = map->GetBitmap()) {
                AlphaFromBrightness(canvas);
                Area target;
                target.Set(passArea.start +
                               Vector(std::trunc(x0 * scaleX), std::trunc(y0 * scaleY), 0),
                           passArea.start + Vector(std::trunc((x1 + 1) * scaleX) - 1,
                                                   std::trunc((y1 + 1) * scaleY) - 1, 0));
                DrawBitmapToVPBuffer(canvas, buffer, target, false);
            }
        }
        GeClipMap::Free(map);
    }
}
