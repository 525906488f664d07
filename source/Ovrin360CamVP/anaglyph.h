// Anaglyph colour tables: each is a pair of colour matrices, and the merged colour is
// left · cL + right · cR for the left-eye colour cL and the right-eye colour cR, read as (r, g, b)
// vectors. Luminance weights are Rec. 601's (0.299, 0.587, 0.114). The translations are zero.
#pragma once

#include "ge_matrix.h"

struct AnaglyphTable {
    Matrix64 left;
    Matrix64 right;
};

namespace anaglyph {
inline constexpr Vector64 zero{0, 0, 0};
inline constexpr Float lumR = 0.299, lumG = 0.587, lumB = 0.114;
} // namespace anaglyph

// Grey left eye in red, grey right eye in blue.
inline constexpr AnaglyphTable AM_RB_True{
    {anaglyph::zero, {anaglyph::lumR, 0, 0}, {anaglyph::lumG, 0, 0}, {anaglyph::lumB, 0, 0}},
    {anaglyph::zero, {0, 0, anaglyph::lumR}, {0, 0, anaglyph::lumG}, {0, 0, anaglyph::lumB}}};
// Grey left eye in red, grey right eye in green and blue.
inline constexpr AnaglyphTable AM_RB_Mono{
    {anaglyph::zero, {anaglyph::lumR, 0, 0}, {anaglyph::lumG, 0, 0}, {anaglyph::lumB, 0, 0}},
    {anaglyph::zero,
     {0, anaglyph::lumR, anaglyph::lumR},
     {0, anaglyph::lumG, anaglyph::lumG},
     {0, anaglyph::lumB, anaglyph::lumB}}};
// Left eye's red, right eye's green and blue.
inline constexpr AnaglyphTable AM_RB_Color{{anaglyph::zero, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                                           {anaglyph::zero, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Grey left eye in red, right eye's green and blue.
inline constexpr AnaglyphTable AM_RB_HalfColor{
    {anaglyph::zero, {anaglyph::lumR, 0, 0}, {anaglyph::lumG, 0, 0}, {anaglyph::lumB, 0, 0}},
    {anaglyph::zero, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Red made from the left eye's green and blue (less retinal rivalry on red surfaces), right
// eye's green and blue; the red channel may be gamma-corrected afterwards.
inline constexpr AnaglyphTable AM_RB_Optimized{
    {anaglyph::zero, {0, 0, 0}, {0.7, 0, 0}, {0.3, 0, 0}},
    {anaglyph::zero, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
// Left eye's red, right eye's green: red/green glasses.
inline constexpr AnaglyphTable AM_RG_Color{{anaglyph::zero, {1, 0, 0}, {0, 0, 0}, {0, 0, 0}},
                                           {anaglyph::zero, {0, 0, 0}, {0, 1, 0}, {0, 0, 0}}};

// The table for the glasses' colours (0 red/blue, 1 red/green) and, for red/blue, the method
// (1 colour, 2 half colour, 3 optimized, 4 mono, anything else true); null for unknown colours,
// whose output is black.
const AnaglyphTable* ChooseAnaglyph(Int32 colors, Int32 method);
