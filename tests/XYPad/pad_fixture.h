// The XY pad registered as the host has it after start-up, and a tag type whose one Vector
// parameter the pad edits, so the pad can be driven without the camera tag's own reactions.
#pragma once

#include "XYPad/XYPad.h"
#include "c4d_basebitmap.h"
#include "c4d_basetag.h"
#include "c4d_description.h"
#include "c4d_general.h"
#include "c4d_resource.h"
#include "c4d_tagdata.h"
#include "host_events.h"
#include "parameter_gui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline const char* const testPluginDir = OVRIN_TEST_PLUGIN_DIR;

// A tag with one Vector parameter shown through the widget named "XYPAD".
class PadTestTag : public TagData {
public:
    static constexpr Int32 type = 1999001;
    static constexpr Int32 pad = 1000;
    static NodeData* Alloc() { return new PadTestTag(); }
    Bool GetDDescription(GeListNode* node, Description* description,
                         DESCFLAGS_DESC& flags) override {
        (void)node;
        Description::Entry e;
        e.id = DescID(DescLevel(pad, DTYPE_VECTOR, 0));
        e.dtype = DTYPE_VECTOR;
        e.symbol = "PADTEST_PAD";
        e.properties.SetString(DESC_CUSTOMGUI, "XYPAD");
        description->Set("PadTest", {e});
        flags |= DESCFLAGS_DESC_LOADED;
        return true;
    }
};

inline void RegisterPad() {
    static const bool registered = [] {
        host::SetPluginPath(Filename(testPluginDir));
        return g_resource.Init() && RegisterOvrinXYPad() &&
               RegisterTagPlugin(PadTestTag::type, "Pad test", 0, PadTestTag::Alloc, "", nullptr,
                                 0);
    }();
    ASSERT_TRUE(registered);
}

class PadTest : public testing::Test {
protected:
    void SetUp() override {
        RegisterPad();
        tag.reset(BaseTag::Alloc(PadTestTag::type));
        ASSERT_NE(tag, nullptr);
    }

    // The pad for the tag's parameter, showing value.
    std::unique_ptr<host::ParameterGui> Open(const Vector& value) {
        tag->SetParameter(DescID(PadTestTag::pad), GeData(value), DESCFLAGS_SET_NONE);
        std::string error;
        auto gui = host::ParameterGui::Open(tag.get(), PadTestTag::pad, error);
        EXPECT_NE(gui, nullptr) << error;
        return gui;
    }
    Vector Value() const {
        GeData v;
        tag->GetParameter(DescID(PadTestTag::pad), v, DESCFLAGS_GET_NONE);
        return v.GetVector();
    }

    struct TagDeleter {
        void operator()(BaseTag* t) const {
            BaseTag* p = t;
            BaseTag::Free(p);
        }
    };
    std::unique_ptr<BaseTag, TagDeleter> tag;
};
