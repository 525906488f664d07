/*
 * Checks ovrin::sinCos against std::sin and std::cos: within one ulp over random angles in ±4π and
 * over runs of consecutive doubles around the points where its quadrant choice switches, bit for
 * bit at quarter turns and a tiny angle, and identical to the C library for huge or non-finite
 * input.
 */
#include "ovrin/ovrin_trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

// Distance in units in the last place between two doubles of the same sign.
double ulps(double a, double b) {
    // Equal values count as zero ulps, including equal infinities, whose difference would be NaN.
    if (a == b)
        return 0;
    // The difference is divided by the gap between b and the neighbouring double that nextafter
    // finds toward 2b+1; for b = 1 that gap is 2^-52, so a = 1 + 2^-52 gives 1.
    return std::fabs(a - b) / std::fabs(std::nextafter(b, 2 * b + 1) - b);
}

TEST(SinCos, WithinAnUlpOfTheCLibraryOverTheRayAngles) {
    // A fixed seed keeps the 200000 angles the same on every run.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<Float> angle(-4 * PI, 4 * PI);
    double worstSin = 0, worstCos = 0;
    for (int i = 0; i < 200000; ++i) {
        const Float x = angle(rng);
        Float s, c;
        ovrin::sinCos(x, s, c);
        worstSin = std::max(worstSin, ulps(s, std::sin(x)));
        worstCos = std::max(worstCos, ulps(c, std::cos(x)));
    }
    EXPECT_LE(worstSin, 1.0);
    EXPECT_LE(worstCos, 1.0);
}

// The quadrant is picked by comparisons near 0 and ±π/2, ±π, and by rounding x·2/π elsewhere;
// either way the result must not jump at the switch-over points or at the quadrant edges.
TEST(SinCos, WithinAnUlpAcrossTheQuadrantPicks) {
    int checked = 0;
    for (Float edge : {0.785, 0.786, 2.356, 2.357, 3.926, -0.786, -2.356, PI05 * 0.5, PI05 * 1.5,
                       PI05 * 2.5, -PI05 * 0.5, -PI05 * 1.5}) {
        Float x = edge;
        // Step 1000 doubles below the edge, then test 2000 consecutive doubles upward, so each run
        // straddles its edge.
        for (int i = 0; i < 1000; ++i)
            x = std::nextafter(x, -10.0);
        for (int i = 0; i < 2000; ++i, x = std::nextafter(x, 10.0)) {
            Float s, c;
            ovrin::sinCos(x, s, c);
            ASSERT_LE(ulps(s, std::sin(x)), 1.0) << x;
            ASSERT_LE(ulps(c, std::cos(x)), 1.0) << x;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 12 * 2000);
}

TEST(SinCos, ExactAtTheQuarterTurns) {
    struct Case {
        Float x, s, c;
    } cases[] = {
        {0.0, 0.0, 1.0},
        {PI05, 1.0, 6.123233995736766e-17},
        {-PI05, -1.0, 6.123233995736766e-17},
        {PI, std::sin(PI), -1.0},
        {PI2, std::sin(PI2), 1.0},
        {1.5 * PI, -1.0, std::cos(1.5 * PI)},
        {1e-300, 1e-300, 1.0},
    };
    for (const Case& k : cases) {
        Float s, c;
        ovrin::sinCos(k.x, s, c);
        EXPECT_EQ(s, k.s) << k.x;
        EXPECT_EQ(c, k.c) << k.x;
    }
}

TEST(SinCos, HugeAndNonFiniteAnglesFallBackToTheCLibrary) {
    for (Float x : {3e6, -1e15, std::numeric_limits<Float>::infinity(),
                    std::numeric_limits<Float>::quiet_NaN()}) {
        Float s, c;
        ovrin::sinCos(x, s, c);
        if (std::isfinite(x)) {
            EXPECT_EQ(s, std::sin(x));
            EXPECT_EQ(c, std::cos(x));
        } else {
            EXPECT_TRUE(std::isnan(s) && std::isnan(c));
        }
    }
}

} // namespace
