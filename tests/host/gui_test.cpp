// The host's dialogs as a widget plug-in meets them: a user area's screen coordinates at the
// ends of the Int32 range, and a custom GUI whose dialog comes without its GUI.
#include "c4d_basetag.h"
#include "c4d_customgui.h"
#include "c4d_description.h"
#include "c4d_tagdata.h"
#include "gui_access.h"
#include "parameter_gui.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

TEST(UserArea, ScreenCoordinatesStopAtTheEndsOfTheInt32Range) {
    GeUserArea ua;
    Int32 x = 5, y = 6;
    EXPECT_FALSE(ua.Local2Global(&x, &y)); // not laid out yet
    // After placing, Local2Global adds the offset 160, 48 and Global2Local subtracts it, so (5, 6)
    // becomes (165, 54).
    host::GuiAccess::Place(ua, 160, 48, 10, 10);
    // The last four cases check that sums past the Int32 ends stop at the end: for example,
    // INT32_MAX − 10 + 48 gives INT32_MAX, and INT32_MIN + 100 − 160 gives INT32_MIN.
    struct Case {
        bool toScreen;
        Int32 x, y, wantX, wantY;
    } cases[] = {
        {true, 5, 6, 165, 54},
        {false, 165, 54, 5, 6},
        {true, INT32_MAX, INT32_MAX - 10, INT32_MAX, INT32_MAX},
        {true, INT32_MIN, INT32_MIN, INT32_MIN + 160, INT32_MIN + 48},
        {false, INT32_MIN + 100, INT32_MIN, INT32_MIN, INT32_MIN},
        {false, INT32_MAX, INT32_MAX, INT32_MAX - 160, INT32_MAX - 48},
    };
    // Counting the cases that ran confirms that all six were checked.
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Both conversions rewrite x and y in place, so each case loads them again.
        x = c.x, y = c.y;
        EXPECT_TRUE(c.toScreen ? ua.Local2Global(&x, &y) : ua.Global2Local(&x, &y));
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
        ++checked;
    }
    EXPECT_EQ(checked, 6);
}

// A widget whose Alloc answers the handle of a plain dialog, which carries no GUI.
class HandleOnlyWidget : public CustomGuiData {
public:
    static constexpr Int32 id = 1999201;
    // Counts calls to Free; the second test expects exactly one.
    static inline int frees = 0;
    // Holds the handle Alloc returned, so Free can check that it gets the same one back.
    static inline CDialog* made = nullptr;
    Int32 GetId() override { return id; }
    CDialog* Alloc(const BaseContainer& settings) override {
        (void)settings;
        // Only the handle of the heap SubDialog leaves Alloc; Free reaches the SubDialog again
        // through dlg->dialog.
        made = (new SubDialog())->Get();
        return made;
    }
    void Free(CDialog* dlg, void* userdata) override {
        ++frees;
        EXPECT_EQ(dlg, made);
        EXPECT_EQ(userdata, nullptr);
        delete dlg->dialog;
    }
    const Char* GetResourceSym() override { return "HANDLEONLY"; }
    // The static array keeps the table pointer valid after return; its one type, DTYPE_LONG,
    // matches the tag's parameter.
    Int32 GetResourceDataType(Int32*& table) override {
        static Int32 types[] = {DTYPE_LONG};
        table = types;
        return 1;
    }
};

// A tag whose one whole-number parameter that widget edits.
class HandleOnlyTag : public TagData {
public:
    static constexpr Int32 type = 1999202;
    static constexpr Int32 param = 1000;
    static NodeData* Alloc() { return new HandleOnlyTag(); }
    Bool GetDDescription(GeListNode* node, Description* description,
                         DESCFLAGS_DESC& flags) override {
        (void)node;
        Description::Entry e;
        e.id = DescID(DescLevel(param, DTYPE_LONG, 0));
        e.dtype = DTYPE_LONG;
        e.symbol = "HANDLEONLY_VALUE";
        // The resource symbol "HANDLEONLY" ties this parameter to HandleOnlyWidget.
        e.properties.SetString(DESC_CUSTOMGUI, "HANDLEONLY");
        description->Set("HandleOnly", {e});
        flags |= DESCFLAGS_DESC_LOADED;
        return true;
    }
};

TEST(ParameterGui, AHandleWithoutItsGuiGoesBackToTheWidget) {
    static BaseCustomGuiLib library; // kept for the process's life, as a plug-in's is
    FillBaseCustomGui(library);
    ASSERT_TRUE(InstallLibrary(HandleOnlyWidget::id, &library, 1, Int32(sizeof(library))));
    ASSERT_TRUE(RegisterCustomGuiPlugin("Handle only", 0, new HandleOnlyWidget()));
    ASSERT_TRUE(RegisterTagPlugin(HandleOnlyTag::type, "Handle only", 0, HandleOnlyTag::Alloc, "",
                                  nullptr, 0));
    // With this deleter, BaseTag::Free releases the tag even when a later ASSERT returns early.
    struct TagFree {
        void operator()(BaseTag* t) const { BaseTag::Free(t); }
    };
    std::unique_ptr<BaseTag, TagFree> tag(BaseTag::Alloc(HandleOnlyTag::type));
    ASSERT_NE(tag, nullptr);
    std::string error;
    // Open answers null with this error, and the handle goes back to the widget's Free exactly
    // once.
    EXPECT_EQ(host::ParameterGui::Open(tag.get(), HandleOnlyTag::param, error), nullptr);
    EXPECT_EQ(error, "the custom GUI \"HANDLEONLY\" could not be made");
    EXPECT_EQ(HandleOnlyWidget::frees, 1);
}

} // namespace
