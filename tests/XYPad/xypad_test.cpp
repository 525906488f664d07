// The XY pad driven as a user drives it: mouse gestures on the attribute view's widget, the
// value that reaches the parameter, and the picture the widget shows.
#include "pad_fixture.h"

#include "c4d_customgui.h"
#include "custom_guis.h"
#include "plugin_registry.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

using host::PadPoint;

// The crosshair's pen colour as the canvas stores it (8 bits): COLOR_TEXTFOCUS.
struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

Rgb PixelAt(const host::ImagePixels& img, int x, int y) {
    const float* p = img.Pixel(x, y);
    return {int(std::lround(p[0] * 255)), int(std::lround(p[1] * 255)),
            int(std::lround(p[2] * 255))};
}

Rgb PenColour() {
    const Vector c = host::InterfaceColor(COLOR_TEXTFOCUS);
    return {int(std::lround(c.x * 255)), int(std::lround(c.y * 255)), int(std::lround(c.z * 255))};
}

int CountPen(const host::ImagePixels& img) {
    int n = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            n += PixelAt(img, x, y) == PenColour();
    return n;
}

TEST_F(PadTest, AsksForTheSizeOfItsShape) {
    // z > 0: the square dome pad; otherwise the 2 : 1 panorama pad.
    struct Case {
        double z;
        int w, h;
    };
    for (const Case c : {Case{0, 200, 100}, Case{1, 100, 100}, Case{-1, 200, 100}}) {
        auto gui = Open(Vector(0.5, 0.5, c.z));
        ASSERT_NE(gui, nullptr);
        EXPECT_EQ(gui->Width(), c.w) << "z " << c.z;
        EXPECT_EQ(gui->Height(), c.h) << "z " << c.z;
    }
}

TEST_F(PadTest, PanoramaPressesAreClampedToThePad) {
    struct Case {
        PadPoint press;
        double x, y;
    };
    const Case cases[] = {
        {{200, 100}, 1.0, 1.0}, // input maps pixel 200 (100) to 1.0
        {{260, 140}, 1.0, 1.0},
        {{-5, 50}, 0.0, 0.5},
        {{50, 25}, 0.25, 0.25},
        {{199, 99}, double(199.0f / 200.0f), double(99.0f / 100.0f)}, // single precision
    };
    for (const Case& c : cases) {
        auto gui = Open(Vector(0.5, 0.5, 0));
        ASSERT_NE(gui, nullptr);
        gui->Press(c.press, {});
        const Vector v = Value();
        EXPECT_EQ(v.x, c.x) << "press " << c.press.x << "," << c.press.y;
        EXPECT_EQ(v.y, c.y) << "press " << c.press.x << "," << c.press.y;
        EXPECT_EQ(v.z, 0.0);
        // One action for the poll that saw the button down, one after the release.
        EXPECT_EQ(gui->ChangesSent(), 2);
    }
}

TEST_F(PadTest, ADomePressOutsideTheCircleLeavesTheValueButStillSendsOnce) {
    auto gui = Open(Vector(0.3, 0.6, 1));
    ASSERT_NE(gui, nullptr);
    gui->Press({2, 2}, {{50, 50}}); // the corner, then a move inside: the gesture is ignored
    EXPECT_EQ(Value(), Vector(0.3, 0.6, 1));
    EXPECT_EQ(gui->ChangesSent(), 1);
}

TEST_F(PadTest, ADomeDragThatLeavesTheCircleStaysOnItsEdge) {
    auto gui = Open(Vector(0.5, 0.5, 1));
    ASSERT_NE(gui, nullptr);
    gui->Press({50, 50}, {{60, 40}, {100, 0}});
    const Vector v = Value();
    // (100, 0) is the corner (1, 0): e = (1, -1) / √2 on the circle.
    EXPECT_NEAR(v.x, (1 + std::sqrt(0.5)) / 2, 1e-6);
    EXPECT_NEAR(v.y, (1 - std::sqrt(0.5)) / 2, 1e-6);
    EXPECT_NEAR(std::hypot(2 * v.x - 1, 2 * v.y - 1), 1.0, 1e-6);
    EXPECT_EQ(v.z, 1.0);
    EXPECT_EQ(gui->ChangesSent(), 4); // three polls with the button down, and the end
}

TEST_F(PadTest, ADoubleClickAsksForAResetAndItsCrosshairIsClippedAway) {
    for (const double z : {0.0, 1.0}) {
        auto gui = Open(Vector(0.4, 0.4, z));
        ASSERT_NE(gui, nullptr);
        host::ImagePixels before;
        gui->Picture(before);
        EXPECT_EQ(CountPen(before), 17) << "z " << z; // the crosshair: two lines of nine pixels
        gui->Press({10, 10}, {}, true);
        EXPECT_EQ(Value(), Vector(-1, -1, z));
        host::ImagePixels after;
        gui->Picture(after);
        EXPECT_EQ(CountPen(after), 0) << "z " << z;
    }
}

TEST_F(PadTest, TheCrosshairSitsWhereTheValueSays) {
    struct Case {
        Vector value;
        int cx, cy; // x·(W − 1), y·99
    };
    const Case cases[] = {
        {Vector(0.25, 0.75, 0), 49, 74}, {Vector(0.5, 0.5, 1), 49, 49},
        {Vector(1, 1, 0), 199, 99},      {Vector(1, 1, 1), 99, 99}, // 1.0 draws on the last pixel
        {Vector(0, 0, 1), 0, 0},
    };
    for (const Case& c : cases) {
        auto gui = Open(c.value);
        ASSERT_NE(gui, nullptr);
        host::ImagePixels img;
        gui->Picture(img);
        std::set<std::pair<int, int>> arms; // both lines, kept to the pad
        for (int d = -4; d <= 4; ++d) {
            for (const auto& [x, y] : {std::pair{c.cx + d, c.cy}, std::pair{c.cx, c.cy + d}}) {
                if (x >= 0 && y >= 0 && x < img.width && y < img.height)
                    arms.insert({x, y});
            }
        }
        for (const auto& [x, y] : arms)
            EXPECT_EQ(PixelAt(img, x, y), PenColour()) << "pixel " << x << "," << y;
        EXPECT_EQ(CountPen(img), int(arms.size())) << "value " << c.value.x << "," << c.value.y;
    }
}

TEST_F(PadTest, DrawsItsMapUnderTheCrosshair) {
    ASSERT_NE(g_dome, nullptr);
    ASSERT_NE(g_pano, nullptr);
    for (const double z : {0.0, 1.0}) {
        const BaseBitmap* map = z > 0 ? g_dome : g_pano;
        auto gui = Open(Vector(0.9, 0.9, z));
        ASSERT_NE(gui, nullptr);
        host::ImagePixels img;
        gui->Picture(img);
        ASSERT_EQ(img.width, map->GetBw());
        // The map fills the pad at its own size: pixels away from the crosshair are the map's.
        for (const auto& [x, y] : {std::pair{5, 5}, std::pair{50, 50}, std::pair{20, 70}}) {
            UInt16 r, g, b;
            map->GetPixel(x, y, &r, &g, &b);
            EXPECT_EQ(PixelAt(img, x, y), (Rgb{r, g, b})) << "pixel " << x << "," << y;
        }
    }
}

TEST_F(PadTest, RegistersItsLibraryAndItsWidget) {
    auto* lib = static_cast<BaseCustomGuiLib*>(host::FindLibrary(1036905, 1000));
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->version, 1000);
    EXPECT_EQ(lib->size, 520);
    const host::PluginEntry* e = host::FindPlugin(1036905, host::PluginKind::CustomGui);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name, String("XY Pad"));
    EXPECT_EQ(e->info, 2);
    CustomGuiData* widget = host::FindCustomGui(1036905);
    ASSERT_NE(widget, nullptr);
    EXPECT_STREQ(widget->GetResourceSym(), "XYPAD");
    Int32* table = nullptr;
    ASSERT_EQ(widget->GetResourceDataType(table), 1);
    EXPECT_EQ(table[0], 23);
    EXPECT_EQ(host::FindCustomGuiBySymbol("XYPAD"), widget);
}

TEST_F(PadTest, AParameterOfAnotherTypeOrWithoutWidgetIsNotHosted) {
    std::string error;
    EXPECT_EQ(host::ParameterGui::Open(tag.get(), 4242, error), nullptr);
    EXPECT_NE(error.find("no parameter 4242"), std::string::npos) << error;
}

} // namespace
