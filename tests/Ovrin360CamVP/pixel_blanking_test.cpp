#include "Ovrin360CamVP/pixel_blanking.h"

#include <gtest/gtest.h>

namespace {

Area MakeArea(Vector first, Vector last) {
    Area a;
    a.Set(first, last);
    return a;
}

// The row table answers exactly as the rule, pixel by pixel, in and around the area, for square
// and oblong domes, odd and even sizes, offset and fractional starts and the smallest areas.
TEST(PixelBlanking, RowTableAgreesWithTheRuleOnEveryPixel) {
    const Area areas[] = {
        MakeArea({0, 0, 0}, {63, 63, 0}),       MakeArea({0, 0, 0}, {64, 64, 0}),
        MakeArea({512, 0, 0}, {1535, 1023, 0}), MakeArea({10, 5, 0}, {74, 37, 0}),
        MakeArea({100, 3, 0}, {1099, 9, 0}),    MakeArea({2.5, 1.5, 0}, {66.5, 40.5, 0}),
        MakeArea({-7, -3, 0}, {20, 30, 0}),     MakeArea({0, 0, 0}, {1, 1, 0}),
        MakeArea({4, 4, 0}, {6, 6, 0}),         MakeArea({0, 0, 0}, {0, 9, 0}),
        MakeArea({0.3, 0.7, 0}, {1.3, 2.7, 0}), MakeArea({0.7, 0.3, 0}, {1.7, 1.3, 0}),
    };
    const struct {
        bool outsideArea, outsideDome;
    } modes[] = {{false, true}, {true, false}, {true, true}, {false, false}};
    KeptPixels kept;
    for (const Area& eye : areas)
        for (const auto& mode : modes) {
            SCOPED_TRACE(testing::Message()
                         << "area (" << eye.start.x << ", " << eye.start.y << ") " << eye.width
                         << " x " << eye.height << ", outside area " << mode.outsideArea
                         << ", outside dome " << mode.outsideDome);
            DeriveKeptPixels(eye, mode.outsideArea, mode.outsideDome, kept);
            int wrong = 0, blanked = 0;
            const Int32 x0 = Int32(eye.start.x) - 3, x1 = Int32(eye.start.x) + eye.width + 3;
            const Int32 y0 = Int32(eye.start.y) - 3, y1 = Int32(eye.start.y) + eye.height + 3;
            for (Int32 y = y0; y <= y1; ++y)
                for (Int32 x = x0; x <= x1; ++x) {
                    const bool rule = PixelBlanked(eye, mode.outsideArea, mode.outsideDome, x, y);
                    const bool table = kept.Blanked(eye, x, y);
                    if (rule != table && ++wrong <= 5)
                        ADD_FAILURE() << "pixel (" << x << ", " << y << "): rule " << rule
                                      << ", table " << table;
                    blanked += table;
                }
            EXPECT_EQ(wrong, 0);
            // Each blanking mode blanks the border around the area at least.
            if (mode.outsideArea || mode.outsideDome)
                EXPECT_GE(blanked, 2 * (x1 - x0 + 1) + 2 * (y1 - y0 - 1));
            else
                EXPECT_EQ(blanked, 0);
        }
}

TEST(PixelBlanking, TheTableCoversTheAreaRowsUnlessTheAreaIsTooSmall) {
    KeptPixels kept;
    DeriveKeptPixels(MakeArea({0, 8, 0}, {63, 71, 0}), false, true, kept);
    EXPECT_EQ(kept.firstRow, 8);
    ASSERT_EQ(kept.columns.size(), size_t(64));
    // The 64 × 64 dome keeps 3096 pixels, in runs symmetric about the centre; its first row
    // (v = 0) keeps none, as no column has u exactly ½.
    int keptCount = 0;
    for (const KeptColumns& run : kept.columns) {
        if (run.last < run.first)
            continue;
        keptCount += run.last - run.first + 1;
        EXPECT_EQ(run.first + run.last, 63);
    }
    EXPECT_EQ(keptCount, 3096);
    EXPECT_GT(kept.columns[0].first, kept.columns[0].last);

    DeriveKeptPixels(MakeArea({0, 0, 0}, {0, 9, 0}), true, true, kept); // one column wide
    EXPECT_TRUE(kept.columns.empty());
    DeriveKeptPixels(MakeArea({0, 0, 0}, {63, 63, 0}), false, false, kept); // nothing blanked
    EXPECT_TRUE(kept.columns.empty());
}

} // namespace
