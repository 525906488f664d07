// The merge of a multi-camera render: every output pixel gathers its eye colours from the pass
// images of the faces that cover it, and the stereo output combines them (side by side,
// interlaced or anaglyph; a mono cubemap becomes the mosaic of its faces).
#include "Ovrin360CamVP.h"

#include "C4DSyphonServer.h"
#include "Ovrin360CamVP/anaglyph.h"
#include "Ovrin360CamVP/ovp_ids.h"
#include "Ovrin360CamVP/stereo_merge.h"
#include "c4d_basebitmap.h"
#include "ovrin/ovrin_console.h"
#include "ovrin/ovrin_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>

Bool MergeRowFloats(Int32 passCount, Int32 width, std::size_t& floats) {
    floats = 0;
    if (passCount <= 0 || width <= 0)
        return false;
    const std::uint64_t n = std::uint64_t(passCount) * std::uint64_t(width) * 3u;
    if (n > std::uint64_t(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(Float32))
        return false;
    floats = std::size_t(n);
    return true;
}

namespace {

constexpr Int32 RGB = 3;
const Float32 black[RGB] = {0, 0, 0};

// The columns first..last (inclusive) of an area on row y, clipped to 0..width-1; empty when
// the area misses the row.
struct Span {
    Int32 first = 0;
    Int32 last = -1;
    bool Contains(Int32 x) const { return first <= x && x <= last; }
};

Span SpanOnRow(const Vector& start, const Vector& end, Float shiftX, Float shiftY, Int32 y,
               Int32 width) {
    const Float y0 = start.y + shiftY, y1 = end.y + shiftY;
    if (!(y0 <= y && y <= y1))
        return {};
    // Inclusive bounds: the first whole column at or after start, the last at or before end.
    const Float x0 = std::max(std::ceil(start.x + shiftX), 0.0);
    const Float x1 = std::min(std::floor(end.x + shiftX), Float(width - 1));
    if (!(x0 <= x1))
        return {};
    return {Int32(x0), Int32(x1)};
}

// Where one eye's colour comes from along a row: the pass of each face that covers the row, in
// face order (the first face containing a pixel wins).
struct EyeRow {
    Span spans[6];
    Int32 passes[6] = {};
    Int32 count = 0;

    // The pass that colours column x, or −1 (black).
    Int32 PassAt(Int32 x) const {
        for (Int32 i = 0; i < count; ++i)
            if (spans[i].Contains(x))
                return passes[i];
        return -1;
    }
};

// A run of pixels read from one place: a pass row (stride 3 floats) or black (stride 0).
struct Source {
    const Float32* at;
    std::size_t stride;
    const Float32* Pixel(Int32 x) const { return at + std::size_t(x) * stride; }
};

// Columns where what a pixel reads may change along a row: 0, width, and both ends of every
// span, sorted and without repeats. At most 2 eyes × 6 faces + 2 eye areas, two ends each.
struct Breaks {
    Int32 at[2 + 2 * (2 * 6 + 2)];
    Int32 count = 0;

    void Add(const Span& s) {
        if (s.last >= s.first) {
            at[count++] = s.first;
            at[count++] = s.last + 1;
        }
    }
    void Finish() {
        std::sort(at, at + count);
        count = Int32(std::unique(at, at + count) - at);
    }
};

void Copy(Float32* out, const Float32* c) {
    out[0] = c[0];
    out[1] = c[1];
    out[2] = c[2];
}

// c0·x + c1·y + c2·z for constant coefficients, left to right, leaving out the terms of zero
// coefficients and the products by one. For finite colours that is exactly the full sum, at a
// fraction of its cost: most table entries are 0 or 1.
template <Float c> Float Scaled(Float v) {
    if constexpr (c == 1.0)
        return v;
    else
        return c * v;
}
template <Float c0, Float c1, Float c2> Float Row(Float x, Float y, Float z) {
    Float sum = 0.0;
    if constexpr (c0 != 0.0)
        sum += Scaled<c0>(x);
    if constexpr (c1 != 0.0)
        sum += Scaled<c1>(y);
    if constexpr (c2 != 0.0)
        sum += Scaled<c2>(z);
    return sum;
}

// Pixels x0..x1−1 of an anaglyph through table T: out = T.left · l + T.right · r in double
// precision, the red output raised to inverseGamma when gammaRed.
template <const AnaglyphTable& T>
void AnaglyphRun(Float32* out, Source l, Source r, Int32 x0, Int32 x1, Bool gammaRed,
                 Float inverseGamma) {
    constexpr Matrix64 a = T.left, b = T.right;
    for (Int32 x = x0; x < x1; ++x) {
        const Float32* lp = l.Pixel(x);
        const Float32* rp = r.Pixel(x);
        const Float lr = lp[0], lg = lp[1], lb = lp[2];
        const Float rr = rp[0], rg = rp[1], rb = rp[2];
        Float red = Row<a.axisX.x, a.axisY.x, a.axisZ.x>(lr, lg, lb) +
                    Row<b.axisX.x, b.axisY.x, b.axisZ.x>(rr, rg, rb);
        const Float green = Row<a.axisX.y, a.axisY.y, a.axisZ.y>(lr, lg, lb) +
                            Row<b.axisX.y, b.axisY.y, b.axisZ.y>(rr, rg, rb);
        const Float blue = Row<a.axisX.z, a.axisY.z, a.axisZ.z>(lr, lg, lb) +
                           Row<b.axisX.z, b.axisY.z, b.axisZ.z>(rr, rg, rb);
        if (gammaRed)
            red = std::pow(red, inverseGamma);
        Float32* o = out + std::size_t(x) * RGB;
        o[0] = Float32(red);
        o[1] = Float32(green);
        o[2] = Float32(blue);
    }
}

using AnaglyphRunFn = void (*)(Float32*, Source, Source, Int32, Int32, Bool, Float);

// The run made for a table; null for none.
AnaglyphRunFn AnaglyphRunFor(const AnaglyphTable* table) {
    static constexpr struct {
        const AnaglyphTable* table;
        AnaglyphRunFn run;
    } runs[] = {
        {&AM_RB_True, AnaglyphRun<AM_RB_True>},
        {&AM_RB_Mono, AnaglyphRun<AM_RB_Mono>},
        {&AM_RB_Color, AnaglyphRun<AM_RB_Color>},
        {&AM_RB_HalfColor, AnaglyphRun<AM_RB_HalfColor>},
        {&AM_RB_Optimized, AnaglyphRun<AM_RB_Optimized>},
        {&AM_RG_Color, AnaglyphRun<AM_RG_Color>},
    };
    for (const auto& r : runs)
        if (r.table == table)
            return r.run;
    return nullptr;
}

} // namespace

Bool Ovrin360CamVP::StereoMergeImages(BaseVideoPost*, BaseBitmap* dest,
                                      const BaseBitmap* const* source, Int32 count,
                                      const BaseContainer&, COLORSPACETRANSFORMATION) {
    OvrinPrintfNull("Stereo MERGE!");
    if (plan.passCount < 2 || viewportRender)
        return false;
    // A host handing fewer images than passes would have us read past its list.
    if (!dest || !source || count < plan.passCount ||
        std::any_of(source, source + plan.passCount, [](const BaseBitmap* b) { return !b; })) {
        OvrinPrintf("Merge error: [%d] images for [%d] passes", count, plan.passCount);
        return false;
    }
    const Int32 w = source[0]->GetBw(), h = source[0]->GetBh();
    if (dest->GetBw() != w || dest->GetBh() != h) {
        OvrinPrintf("Merge error: source size [%d/%d] != dest [%d/%d]", w, h, dest->GetBw(),
                    dest->GetBh());
        return false;
    }
    for (Int32 i = 1; i < plan.passCount; ++i) {
        if (source[i]->GetBw() != w || source[i]->GetBh() != h) {
            OvrinPrintf("Merge error: channel [%d] size differ [%d/%d]", i, source[i]->GetBw(),
                        source[i]->GetBh());
            return false;
        }
    }

    std::size_t floats = 0;
    std::unique_ptr<Float32[]> buffer;
    if (MergeRowFloats(plan.passCount, w, floats))
        buffer.reset(new (std::nothrow) Float32[floats]);
    if (!buffer) {
#if OVRIN_EDITION < 20
        OvrinPrintf("Merge error: out of memory!");
#endif
        return false;
    }
    const std::size_t rowFloats = std::size_t(w) * RGB;
    auto row = [&](Int32 pass) { return buffer.get() + std::size_t(pass) * rowFloats; };
    const Int32 rowBytes = Int32(RGB * sizeof(Float32));

    const Int32 eyesUsed = std::clamp(plan.eyeCount, 1, 2);
    const AnaglyphTable* table = ChooseAnaglyph(merge.anaglyphColors, merge.anaglyphMethod);
    const AnaglyphRunFn anaglyph = AnaglyphRunFor(table);
    const Bool gammaRed = table == &AM_RB_Optimized && merge.anaglyphGamma > 1.0;
    const Float inverseGamma = gammaRed ? 1.0 / merge.anaglyphGamma : 1.0;
    // Outside a dome's circle (the same test as the pixel blanking) an anaglyph keeps the left
    // eye unchanged.
    auto outsideDome = [&](Int32 x, Int32 y) {
        return lens.isFulldome &&
               domeMasked(Vector64((x - lens.renderArea.start.x) / (lens.renderArea.width - 1),
                                   (y - lens.renderArea.start.y) / (lens.renderArea.height - 1),
                                   0));
    };
    Float32* out = row(0);
    auto from = [&](Int32 pass) { return pass < 0 ? Source{black, 0} : Source{row(pass), RGB}; };

    for (Int32 y = 0; y < h; ++y) {
        for (Int32 p = 0; p < plan.passCount; ++p)
            source[p]->GetPixelCnt(0, y, w, reinterpret_cast<UChar*>(row(p)), rowBytes,
                                   COLORMODE_RGBf, PIXELCNT_0);

        // The faces of each eye that cover this row, and the eyes' own spans.
        EyeRow eyeRows[2];
        Breaks breaks;
        breaks.Add({0, w - 1});
        for (Int32 e = 0; e < eyesUsed; ++e) {
            const Area& eyeArea = plan.eyes[e].area;
            for (Int32 f = 0; f < plan.faceCount && f < 6; ++f) {
                const Int32 pass = e * plan.faceCount + f;
                const Span s = SpanOnRow(plan.faces[f].area.start, plan.faces[f].area.end,
                                         eyeArea.start.x, eyeArea.start.y, y, w);
                if (pass < plan.passCount && s.last >= s.first) {
                    eyeRows[e].spans[eyeRows[e].count] = s;
                    eyeRows[e].passes[eyeRows[e].count++] = pass;
                    breaks.Add(s);
                }
            }
        }
        const Span eye0 = SpanOnRow(plan.eyes[0].area.start, plan.eyes[0].area.end, 0, 0, y, w);
        const Span eye1 = SpanOnRow(plan.eyes[1].area.start, plan.eyes[1].area.end, 0, 0, y, w);
        breaks.Add(eye0);
        breaks.Add(eye1);
        breaks.Finish();

        // Along each run between breaks every pixel reads the same passes.
        for (Int32 i = 0; i + 1 < breaks.count; ++i) {
            const Int32 x0 = breaks.at[i], x1 = breaks.at[i + 1];
            const Source c0 = from(eyeRows[0].PassAt(x0));
            const Source c1 = from(eyesUsed > 1 ? eyeRows[1].PassAt(x0) : -1);
            if (eyesUsed == 1 || merge.stereoSideBySide) {
                // A mono cubemap's mosaic, or each eye in its own part of the frame.
                const Source& c = eyesUsed == 1 || eye0.Contains(x0) ? c0
                                  : eye1.Contains(x0)                ? c1
                                                                     : from(-1);
                for (Int32 x = x0; x < x1; ++x)
                    Copy(out + std::size_t(x) * RGB, c.Pixel(x));
            } else if (merge.stereoInterlaced) {
                for (Int32 x = x0; x < x1; ++x) {
                    const Int32 k = merge.interlacePattern == OVRINVP_INTERLACE_COLUMNS ? x
                                    : merge.interlacePattern == OVRINVP_INTERLACE_CHECKERBOARD
                                        ? x + y
                                        : y;
                    Copy(out + std::size_t(x) * RGB, k % 2 == 0 ? c0.Pixel(x) : c1.Pixel(x));
                }
            } else if (merge.stereoAnaglyph && anaglyph) {
                if (!lens.isFulldome) {
                    anaglyph(out, c0, c1, x0, x1, gammaRed, inverseGamma);
                    continue;
                }
                for (Int32 x = x0; x < x1; ++x) {
                    if (outsideDome(x, y))
                        Copy(out + std::size_t(x) * RGB, c0.Pixel(x));
                    else
                        anaglyph(out, c0, c1, x, x + 1, gammaRed, inverseGamma);
                }
            } else {
                // No output chosen (or colours without a table): black, except a dome's outside
                // under an anaglyph, which keeps the left eye.
                for (Int32 x = x0; x < x1; ++x) {
                    const bool keepLeft = merge.stereoAnaglyph && outsideDome(x, y);
                    Copy(out + std::size_t(x) * RGB, keepLeft ? c0.Pixel(x) : black);
                }
            }
        }
        dest->SetPixelCnt(0, y, w, reinterpret_cast<const UChar*>(out), rowBytes, COLORMODE_RGBf,
                          PIXELCNT_0);
    }

    if (publish.syphonEnabled && dest->IsMultipassBitmap()) {
        OvrinPrintfNull("SY!!");
        C4DSyphonServer::Instance()->publishBuffer(dest);
    }
    return true;
}
