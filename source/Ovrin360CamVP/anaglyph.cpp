/*
 * Returns the address of one of the header's constant tables, which live for the whole program, so
 * the caller never frees it; the method is read only for red/blue glasses.
 */
#include "anaglyph.h"

#include "Ovrin360CamVP/ovp_ids.h"

const AnaglyphTable* ChooseAnaglyph(Int32 colors, Int32 method) {
    if (colors == OVRINVP_ANAGLYPH_COLORS_RED_GREEN)
        return &AM_RG_Color;
    if (colors != OVRINVP_ANAGLYPH_COLORS_RED_BLUE)
        return nullptr;
    switch (method) {
    case OVRINVP_ANAGLYPH_METHOD_COLOR:
        return &AM_RB_Color;
    case OVRINVP_ANAGLYPH_METHOD_HALF_COLOR:
        return &AM_RB_HalfColor;
    case OVRINVP_ANAGLYPH_METHOD_OPTIMIZED:
        return &AM_RB_Optimized;
    case OVRINVP_ANAGLYPH_METHOD_MONO:
        return &AM_RB_Mono;
    default:
        return &AM_RB_True;
    }
}
