// Every number the tag's and the render effect's descriptions bound (a minimum and maximum, or a
// cycle's choices) is refused one past each bound and taken at the bound, through the
// conversion --set and scene files share.
#include "OvrinTag/ovrin_fixture.h"
#include "resources.h"
#include "scene/scene_params.h"

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

std::string exact(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// A value of entry's type with every component v, as --set takes it.
std::string valueText(Int32 dtype, double v) {
    const std::string one = exact(v);
    if (dtype != DTYPE_VECTOR)
        return one;
    std::string text = "[";
    text += one;
    text += ", ";
    text += one;
    text += ", ";
    text += one;
    text += "]";
    return text;
}

double stored(double shown, Int32 unit) {
    return unit == DESC_UNIT_DEGREE    ? shown * (std::numbers::pi / 180.0)
           : unit == DESC_UNIT_PERCENT ? shown / 100.0
                                       : shown;
}

class ParameterRanges : public OvrinDocument {
protected:
    // Checks every bounded number of the description name on node; the count checked.
    int CheckAll(const char* name, BaseList2D* node) {
        const Description* d = host::FindDescriptionResource(String(name));
        EXPECT_NE(d, nullptr) << name;
        if (!d)
            return 0;
        int checked = 0;
        for (Int32 i = 0; i < d->GetCount(); ++i) {
            const Description::Entry& e = d->GetEntry(i);
            if (e.dtype != DTYPE_LONG && e.dtype != DTYPE_REAL && e.dtype != DTYPE_VECTOR)
                continue;
            const std::string key = e.symbol.GetStdString();
            std::vector<std::pair<double, double>> bounds; // (at the bound, one past it)
            if (!e.cycle.empty()) {
                Int32 lo = e.cycle.front().value, hi = lo;
                for (const Description::Cycle& c : e.cycle) {
                    lo = std::min(lo, c.value);
                    hi = std::max(hi, c.value);
                }
                bounds = {{lo, lo - 1.0}, {hi, hi + 1.0}};
            } else {
                const Int32 unit = e.properties.GetInt32(DESC_UNIT, DESC_UNIT_FLOAT);
                if (const GeData* min = e.properties.GetDataPointer(DESC_MIN))
                    bounds.push_back(
                        {stored(min->GetFloat(), unit), stored(min->GetFloat() - 1.0, unit)});
                if (const GeData* max = e.properties.GetDataPointer(DESC_MAX))
                    bounds.push_back(
                        {stored(max->GetFloat(), unit), stored(max->GetFloat() + 1.0, unit)});
            }
            EXPECT_FALSE(bounds.empty()) << key << " has no range";
            for (const auto& [at, past] : bounds) {
                SCOPED_TRACE(key + " at " + exact(at) + ", one past at " + exact(past));
                std::string error;
                EXPECT_TRUE(host::SetParameterFromText(node, key, valueText(e.dtype, at),
                                                       {".", true, nullptr}, error))
                    << error;
                error.clear();
                EXPECT_FALSE(host::SetParameterFromText(node, key, valueText(e.dtype, past),
                                                        {".", true, nullptr}, error));
                EXPECT_EQ(error.rfind("parameter \"" + key + "\" is ", 0), 0u) << error;
                EXPECT_TRUE(error.find(", outside ") != std::string::npos ||
                            error.find(", none of its choices (") != std::string::npos)
                    << error;
                ++checked;
            }
        }
        return checked;
    }
};

TEST_F(ParameterRanges, EveryBoundedNumberIsRefusedOnePastItsBounds) {
    BaseObject* cam = AddCamera();
    BaseTag* tag = cam->MakeTag(ID_OVRINTAG);
    ASSERT_NE(tag, nullptr);
    BaseVideoPost* vp = rd->GetFirstVideoPost();
    ASSERT_NE(vp, nullptr);
    ASSERT_EQ(vp->GetType(), ID_OVRIN360CAMVP);
    // Both ends of the tag's 7 cycles and 17 ranged numbers (the preset's has no top), and of
    // the render effect's 18 cycles and 3 ranged numbers.
    EXPECT_EQ(CheckAll("OvrinTag", tag), 47);
    EXPECT_EQ(CheckAll("Ovrin360Cam", vp), 42);
}

TEST_F(ParameterRanges, TheRangeIsNamedInTheUnitTheDescriptionShows) {
    BaseTag* tag = AddCamera()->MakeTag(ID_OVRINTAG);
    ASSERT_NE(tag, nullptr);
    std::string error;
    EXPECT_FALSE(host::SetParameterFromText(tag, "OVRINTAG_SEPARATION_MAP_STRENGTH", "1.5",
                                            {".", true, nullptr}, error));
    EXPECT_EQ(error, "parameter \"OVRINTAG_SEPARATION_MAP_STRENGTH\" is 1.5, outside 0 to 1 "
                     "(0% to 100%)");
    EXPECT_FALSE(host::SetParameterFromText(tag, "OVRINTAG_PANORAMA_LAT_MIN", "-2",
                                            {".", true, nullptr}, error));
    EXPECT_EQ(error, "parameter \"OVRINTAG_PANORAMA_LAT_MIN\" is -2, outside -1.5708 to 1.5708 "
                     "(-90° to 90°)");
}

} // namespace
