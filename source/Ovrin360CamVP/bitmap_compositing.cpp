// DrawBitmapToVPBuffer: a bitmap blended over a checked rectangle of a render buffer, scaled to
// the rectangle when the sizes differ. Shaped like an image operation: checks first, then the
// fast path (same size, the source's own alpha), then the general one.
#include "Ovrin360CamVP.h"

#include "Ovrin360CamVP/bitmap_blend.h"
#include "c4d_basebitmap.h"
#include "c4d_vpbuffer.h"
#include "ovrin/ovrin_console.h"

#include <memory>
#include <new>

namespace {

// Frees the scratch bitmap on every way out.
struct ScratchBitmap {
    BaseBitmap* bitmap = BaseBitmap::Alloc();
    ~ScratchBitmap() { BaseBitmap::Free(bitmap); }
};

} // namespace

Bool Ovrin360CamVP::DrawBitmapToVPBuffer(BaseBitmap* bitmap, VPBuffer* buffer, Area& area,
                                         Bool keepScaled) {
    if (!buffer) {
        OvrinPrintfNull("Ovrin360CamVP::DrawBitmapToVPBuffer() Invalid VPBuffer");
        return false;
    }
    const Int32 bw = buffer->GetInfo(VPGETINFO::XRESOLUTION);
    const Int32 bh = buffer->GetInfo(VPGETINFO::YRESOLUTION);
    const Int32 bt = buffer->GetInfo(VPGETINFO::BITDEPTH);
    const Int32 cpp = buffer->GetInfo(VPGETINFO::CPP);
    const Int32 x1 = Int32(area.start.x), y1 = Int32(area.start.y);
    const Int32 x2 = Int32(area.end.x), y2 = Int32(area.end.y);
    // Widths from Int64, so far-apart corners cannot overflow; an end before its start is
    // refused like an empty area.
    const Int64 w = Int64(x2) - x1 + 1, h = Int64(y2) - y1 + 1;
    if (x1 < 0 || y1 < 0 || x2 >= bw || y2 >= bh || w <= 0 || h <= 0) {
        OvrinPrintfNull("Ovrin360CamVP::DrawBitmapToVPBuffer() Invalid area xy1 %ld %ld xy2 %ld "
                        "%ld > wh %ld %ld",
                        long(x1), long(y1), long(x2), long(y2), long(bw), long(bh));
        return false;
    }
    if (bt != 32 || cpp != 4) {
        OvrinPrintf("Ovrin360CamVP::DrawBitmapToVPBuffer() Invalid buffer Bt %ld cpp %ld", long(bt),
                    long(cpp));
        return false;
    }
    const Int32 sw = bitmap ? bitmap->GetBw() : 0, sh = bitmap ? bitmap->GetBh() : 0;
    if (sw == 0 || sh == 0) {
        OvrinPrintfNull("Ovrin360CamVP::DrawBitmapToVPBuffer() Invalid bitmap wh %ld %ld", long(sw),
                        long(sh));
        return false;
    }

    ScratchBitmap scratch;
    BaseBitmap* source = bitmap;
    if (sw != w || sh != h) {
        BaseBitmap* s = scratch.bitmap;
        if (!s || s->Init(Int32(w), Int32(h), 32) != IMAGERESULT_OK)
            return false;
        if (bitmap->GetInternalChannel())
            s->AddChannel(true, false);
        bitmap->ScaleBicubic(s, 0, 0, sw - 1, sh - 1, 0, 0, Int32(w) - 1, Int32(h) - 1);
        OvrinPrintfNull("Resized source %ld %ld > %ld %ld", long(sw), long(sh), long(s->GetBw()),
                        long(s->GetBh()));
        if (keepScaled)
            s->CopyTo(bitmap);
        source = s;
    }
    const BitmapChannel* alpha = source->GetInternalChannel();

    // Two line buffers for the whole call: the source line (A, R, G, B) and the buffer line
    // (R, G, B, A).
    const std::size_t values = std::size_t(w) * 4;
    std::unique_ptr<Float32[]> sourceLine(new (std::nothrow) Float32[values]);
    std::unique_ptr<Float32[]> bufferLine(new (std::nothrow) Float32[values]);
    if (!sourceLine || !bufferLine)
        return false;

    const Int32 count = Int32(w);
    for (Int32 y = y1; y <= y2; ++y) {
        const Int32 row = y - y1;
        source->GetPixelCnt(0, row, count, reinterpret_cast<UChar*>(sourceLine.get()),
                            4 * Int32(sizeof(Float32)), COLORMODE_ARGBf, PIXELCNT_0);
        buffer->GetLine(x1, y, count, bufferLine.get(), 32, true);
        if (!alpha) {
            BlendLineOwnAlpha(sourceLine.get(), bufferLine.get(), count);
        } else {
            for (Int32 i = 0; i < count; ++i) {
                UInt16 value = 0;
                source->GetAlphaPixel(alpha, i, row, &value);
                const Float32 a = Float32(value) / 255.0f;
                BlendPixel(sourceLine.get() + std::ptrdiff_t(i) * 4 + 1, a,
                           bufferLine.get() + std::ptrdiff_t(i) * 4);
            }
        }
        buffer->SetLine(x1, y, count, bufferLine.get(), 32, true);
    }
    return true;
}
