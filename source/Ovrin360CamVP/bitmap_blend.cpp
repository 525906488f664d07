#include "bitmap_blend.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void BlendLineOwnAlpha(const Float32* argb, Float32* rgba, Int32 count) {
    Int32 i = 0;
#if defined(__SSE2__)
    // One pixel a vector, four channels a lane each, the same operations in the same order as
    // BlendPixel: s·a and d·(1 − a) rounded apart, then summed; the alpha lane takes the max.
    const __m128 one = _mm_set1_ps(1.0f);
    const __m128 alphaLane = _mm_castsi128_ps(_mm_set_epi32(-1, 0, 0, 0));
    for (; i < count; ++i) {
        const std::ptrdiff_t o = std::ptrdiff_t(i) * 4;
        const __m128 s = _mm_loadu_ps(argb + o);                          // A R G B
        const __m128 a = _mm_shuffle_ps(s, s, _MM_SHUFFLE(0, 0, 0, 0));   // A A A A
        const __m128 rgb = _mm_shuffle_ps(s, s, _MM_SHUFFLE(0, 3, 2, 1)); // R G B A
        const __m128 d = _mm_loadu_ps(rgba + o);
        const __m128 mixed = _mm_add_ps(_mm_mul_ps(rgb, a), _mm_mul_ps(d, _mm_sub_ps(one, a)));
        const __m128 grown = _mm_max_ps(a, d); // a > d ? a : d, like BlendPixel
        _mm_storeu_ps(rgba + o,
                      _mm_or_ps(_mm_and_ps(alphaLane, grown), _mm_andnot_ps(alphaLane, mixed)));
    }
#endif
    for (; i < count; ++i)
        BlendPixel(argb + std::ptrdiff_t(i) * 4 + 1, argb[std::ptrdiff_t(i) * 4],
                   rgba + std::ptrdiff_t(i) * 4);
}
