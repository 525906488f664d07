/*
 * Tests the host's resource loading and some host services: string tables and descriptions read
 * from a JSON resource folder, lookup of a plug-in's registered description, one-line errors for
 * malformed resource files, the plug-in path, bitmap loading and line drawing, and the recording
 * of opened pages, redraws, commands and message boxes. The Resources fixture clears the global
 * resource state and loads the fixture folder before each test, then clears it again afterwards.
 * TempFolder gives each malformed-file case a throwaway resource folder. The host-event tests
 * reset the shared event record before they start.
 */
#include "c4d_basebitmap.h"
#include "c4d_basetag.h"
#include "c4d_console.h"
#include "c4d_description.h"
#include "c4d_general.h"
#include "c4d_resource.h"
#include "c4d_tagdata.h"
#include "host_events.h"
#include "resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Fixture root, taken from the OVRIN_HOST_FIXTURES macro; resources come from its res subfolder,
// and the bitmap tests read image files from the root itself.
const std::string fixtures = OVRIN_HOST_FIXTURES;

// A fresh folder under the test's temporary directory, removed afterwards.
class TempFolder {
public:
    // Any leftover folder of the same name is removed first, so files from an earlier run cannot
    // change what Init reads. The description subfolder is created here because some cases write
    // into it, and std::ofstream does not create missing folders.
    explicit TempFolder(const std::string& name)
        : path_(fs::path(testing::TempDir()) / ("ovrin_" + name)) {
        fs::remove_all(path_);
        fs::create_directories(path_ / "description");
    }
    // Removing the whole tree means each loop iteration builds a folder that holds only the one
    // file it writes.
    ~TempFolder() { fs::remove_all(path_); }
    // Returns the full path, because the expected error messages begin with it. A failed write is
    // not reported, so the folder for the relative path must already exist.
    std::string Write(const std::string& relative, const std::string& text) const {
        const fs::path p = path_ / relative;
        std::ofstream(p) << text;
        return p.string();
    }
    std::string Path() const { return path_.string(); }

private:
    fs::path path_;
};

// Every test starts with the fixture folder loaded into the global g_resource and leaves it
// cleared, so loaded strings and descriptions cannot carry over from one test to the next.
class Resources : public testing::Test {
protected:
    void SetUp() override {
        host::ClearResources();
        // An ASSERT failure inside SetUp keeps the test body from running when the fixture folder
        // does not load.
        ASSERT_TRUE(g_resource.Init(Filename(String(fixtures + "/res"))));
    }
    void TearDown() override { host::ClearResources(); }
};

TEST_F(Resources, StringTableEntriesLoadByIdAndMissingOnesAreEmpty) {
    // Ids 10000 and 10001 are in the fixture string table and 10002 is not. A missing id gives an
    // empty String, not an error.
    EXPECT_EQ(GeLoadString(10000), String("Ovrin 360 Cam"));
    EXPECT_EQ(GeLoadString(10001), String("Ovrin Tag"));
    EXPECT_EQ(GeLoadString(10002), String());
}

TEST_F(Resources, DescriptionLoadsByNameWithTypesSymbolsGroupsAndProperties) {
    Description d;
    ASSERT_TRUE(d.LoadDescription(String("OvrinTag")));
    EXPECT_EQ(d.GetName(), String("OvrinTag"));
    // Thirteen is the number of entries in the fixture OvrinTag description, group entries
    // included. The malformed-file test checks the same count, so any change to the fixture must
    // update both tests.
    EXPECT_EQ(d.GetCount(), 13);
    EXPECT_EQ(d.GetEntry(0).id[0].id, 1001); // file order is kept

    // Each case gives a symbol and the id, data type and parent group it must resolve to. A parent
    // of 0 means the entry is at top level; the FOV and render-settings entries sit under group
    // 1007.
    struct Case {
        const char* symbol;
        Int32 id;
        Int32 dtype;
        Int32 parent;
    } cases[] = {
        {"OVRINTAG_ENABLED", 1000, DTYPE_BOOL, 0},
        {"OVRINTAG_PROJECTION", 1006, DTYPE_LONG, 0},
        {"OVRINTAG_DOME_GROUP", 1007, DTYPE_GROUP, 0},
        {"OVRINTAG_DOME_FOV", 1008, DTYPE_REAL, 1007},
        {"OVRINTAG_DOME_RENDER_SETTINGS", 1009, DTYPE_BUTTON, 1007},
        {"OVRINTAG_SEPARATION_MAP_PREVIEW", 1036, CUSTOMDATATYPE_BITMAPBUTTON, 0},
        {"OVRINTAG_SEPARATION_MAP_SHADER", 1037, DTYPE_BASELISTLINK, 0},
        {"OVRINTAG_STEREO_PREVIEW_PAD", 1053, DTYPE_VECTOR, 0},
        {"EXPRESSION_PRIORITY", 1000998, CUSTOMDATATYPE_PRIORITY, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        const Description::Entry* e = d.FindSymbol(c.symbol);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->id[0].id, c.id);
        EXPECT_EQ(e->dtype, c.dtype);
        EXPECT_EQ(e->properties.GetInt32(DESC_PARENTGROUP), c.parent);
        // FindEntry by id must return the same pointer that FindSymbol returned, so both lookups
        // reach one entry, not two copies.
        EXPECT_EQ(d.FindEntry(c.id), e);
    }
    // Properties of different types are read through the same BaseContainer: a name, a unit, a
    // float maximum, an integer default, a hide flag and a custom GUI id.
    const BaseContainer* fov = d.GetParameterI(DescID(1008));
    ASSERT_NE(fov, nullptr);
    EXPECT_EQ(fov->GetString(DESC_NAME), String("Field of View"));
    EXPECT_EQ(fov->GetInt32(DESC_UNIT), Int32(DESC_UNIT_DEGREE));
    EXPECT_EQ(fov->GetFloat(DESC_MAX), 360.0);
    EXPECT_EQ(d.GetParameterI(DescID(1007))->GetInt32(DESC_DEFAULT), -1);
    EXPECT_TRUE(d.GetParameterI(DescID(1042))->GetBool(DESC_HIDE));
    EXPECT_EQ(d.GetParameterI(DescID(1053))->GetInt32(DESC_CUSTOMGUI), 1036905);
    // An id that is not in the description gives nullptr, not an empty container.
    EXPECT_EQ(d.GetParameterI(DescID(4242)), nullptr);
    const Description::Entry* proj = d.FindEntry(1006);
    // Cycle choices keep their file order: the fourth choice carries value 3, its symbol and its
    // label.
    ASSERT_EQ(proj->cycle.size(), 4u);
    EXPECT_EQ(proj->cycle[3].value, 3);
    EXPECT_EQ(proj->cycle[3].symbol, String("OVRINTAG_PROJECTION_CUBEMAP"));
    EXPECT_EQ(proj->cycle[3].label, String("Cubemap"));

    // A hook's edit of an entry stays in its copy of the description.
    d.GetParameterI(DescID(1007))->SetBool(DESC_HIDE, true);
    // A fresh load must not see the hide flag that was just set, which shows that each
    // LoadDescription fills its own copy.
    Description again;
    ASSERT_TRUE(again.LoadDescription(String("OvrinTag")));
    EXPECT_FALSE(again.GetParameterI(DescID(1007))->GetBool(DESC_HIDE));
    EXPECT_FALSE(again.LoadDescription(String("NoSuchDescription")));
}

// A tag with no description hook of its own, so the host has to fall back on the description name
// given when the plug-in was registered.
class PlainTag : public TagData {
public:
    static NodeData* Alloc() { return new PlainTag(); }
};

TEST_F(Resources, ANodeWithoutItsOwnDescriptionHookGetsItsRegisteredResource) {
    // Registers id 1990201 with the description name Ovrin360Cam. Loading by plug-in id and the
    // tag's GetDescription must then both resolve to that resource.
    ASSERT_TRUE(RegisterTagPlugin(1990201, "Plain", 0, PlainTag::Alloc, "Ovrin360Cam", nullptr, 0));
    Description byType;
    EXPECT_TRUE(byType.LoadDescription(1990201));
    EXPECT_EQ(byType.GetName(), String("Ovrin360Cam"));
    BaseTag* tag = BaseTag::Alloc(1990201);
    ASSERT_NE(tag, nullptr);
    Description shown;
    EXPECT_TRUE(tag->GetDescription(&shown, DESCFLAGS_DESC_NONE));
    // The symbol belongs to the registered description, so finding it shows the tag received that
    // resource and not an empty description.
    EXPECT_NE(shown.FindSymbol("OVRINVP_CUBEMAP_LAYOUT"), nullptr);
    BaseTag::Free(tag);
    Description none;
    EXPECT_FALSE(none.LoadDescription(Int32(1990299))); // no such plug-in
}

TEST_F(Resources, MalformedFilesGiveOneErrorNamingFilePlaceAndKey) {
    struct Case {
        const char* file;
        const char* text;
        const char* error; // after "<path>: "
    } cases[] = {
        {"strings.json", R"({"strings": {"10000": 5}})",
         "strings.10000: must be a string, not a whole number"},
        {"strings.json", R"({"strings": {"ten": "x"}})",
         "strings: key \"ten\" is not a string id number"},
        {"strings.json", R"({"text": {}})", "missing \"strings\""},
        {"strings.json", "{\"strings\": {\n  \"1\": \"a\",\n}}",
         "line 3, column 1: syntax error while parsing object key - unexpected '}'; expected "
         "string literal"},
        {"description/OvrinTag.json", R"({"entries": [{"id": 1, "type": "flaot"}]})",
         "entries[0]: unknown type \"flaot\""},
        {"description/OvrinTag.json",
         R"({"entries": [{"id": 1, "type": "group", "entries": [{"type": "bool"}]}]})",
         "entries[0].entries[0]: missing \"id\""},
        {"description/OvrinTag.json",
         R"({"entries": [{"id": 1, "type": "bool", "nmae": "Enabled"}]})",
         "entries[0]: unknown key \"nmae\""},
        {"description/OvrinTag.json",
         R"({"entries": [{"id": 1, "type": "bool"}, {"id": 1, "type": "float"}]})",
         "entries[1]: id 1 is used twice"},
        {"description/OvrinTag.json",
         R"({"entries": [{"id": 1, "type": "int", "cycle": [{"name": "x"}]}]})",
         "entries[0].cycle[0]: missing \"value\""},
        {"description/OvrinTag.json", R"({"entries": [{"id": "1000", "type": "bool"}]})",
         "entries[0]: \"id\" must be a whole number, not a string"},
        {"description/OvrinTag.json", R"({"description": "OvrinTags", "entries": []})",
         "\"description\" must be the file's name \"OvrinTag\""},
    };
    // Each case writes one bad file into a fresh folder and runs Init on it. The count at the end
    // catches a table that silently lost cases.
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TempFolder folder("bad_resources");
        const std::string path = folder.Write(c.file, c.text);
        // The capture collects console output while it lives, so the checks below can require
        // exactly one printed line, equal to LastResourceError.
        host::ConsoleCapture console;
        // Init on a bad folder must fail as a whole. The checks after it confirm that the string
        // and the 13-entry description loaded in SetUp are still in place.
        EXPECT_FALSE(g_resource.Init(Filename(String(folder.Path()))));
        EXPECT_EQ(host::LastResourceError(), path + ": " + c.error);
        EXPECT_EQ(console.Lines(), std::vector<std::string>{path + ": " + c.error});
        // Nothing of the bad folder was taken; what was loaded before is still there.
        EXPECT_EQ(GeLoadString(10001), String("Ovrin Tag"));
        Description d;
        EXPECT_TRUE(d.LoadDescription(String("OvrinTag")));
        EXPECT_EQ(d.GetCount(), 13);
        ++checked;
    }
    EXPECT_EQ(checked, 11);
    host::ConsoleCapture console;
    // A folder that does not exist fails with its own message, which names the path.
    EXPECT_FALSE(g_resource.Init(Filename("/no/such/folder")));
    EXPECT_EQ(host::LastResourceError(), "/no/such/folder: no such resource folder");
}

// A plain test, not a Resources one: it sets the plug-in path itself, clears resources around the
// argument-less Init and finally sets an empty path, after which the resource path has no content.
TEST(PluginFolders, ResourcePathIsThePluginFolderPlusRes) {
    host::SetPluginPath(Filename(String(fixtures)));
    EXPECT_EQ(GeGetPluginPath().GetString(), String(fixtures));
    EXPECT_EQ(GeGetPluginResourcePath().GetString(), String(fixtures + "/res"));
    host::ClearResources();
    EXPECT_TRUE(g_resource.Init()); // the plug-in's own folder
    EXPECT_EQ(GeLoadString(10000), String("Ovrin 360 Cam"));
    host::ClearResources();
    host::SetPluginPath(Filename());
    EXPECT_FALSE(GeGetPluginResourcePath().Content());
}

// Loads the 3 by 2 fixture PPM and checks every pixel, alpha included, then the results for a
// missing file and for a file that is not an image.
TEST(BaseBitmap, LoadsAnImageFileAndReportsMissingOrUnreadableOnes) {
    BaseBitmap* bmp = BaseBitmap::Alloc();
    ASSERT_EQ(bmp->Init(Filename(String(fixtures + "/pixels.ppm"))), IMAGERESULT_OK);
    EXPECT_EQ(bmp->GetBw(), 3);
    EXPECT_EQ(bmp->GetBh(), 2);
    struct Case {
        Int32 x, y;
        UInt16 r, g, b;
    } cases[] = {{0, 0, 255, 0, 0},     {1, 0, 0, 255, 0},     {2, 0, 0, 0, 255},
                 {0, 1, 255, 255, 255}, {1, 1, 128, 128, 128}, {2, 1, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        // The channels start at 1, so a GetPixel that wrote nothing cannot pass for an expected 0.
        UInt16 r = 1, g = 1, b = 1;
        bmp->GetPixel(c.x, c.y, &r, &g, &b);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(g, c.g);
        EXPECT_EQ(b, c.b);
        EXPECT_EQ(bmp->GetAlphaPixel(c.x, c.y), 255);
    }
    BaseBitmap* copy = bmp->GetClone();
    // The clone must compare equal to its source through operator==.
    EXPECT_TRUE(*copy == *bmp);
    BaseBitmap::Free(copy);

    EXPECT_EQ(bmp->Init(Filename(String(fixtures + "/missing.png"))), IMAGERESULT_NOTEXISTING);
    // A failed Init leaves the bitmap empty and does not keep the image loaded before.
    EXPECT_TRUE(bmp->IsEmpty());
    EXPECT_EQ(bmp->Init(Filename(String(fixtures + "/res/strings.json"))), IMAGERESULT_WRONGTYPE);
    EXPECT_TRUE(bmp->IsEmpty());
    BaseBitmap::Free(bmp);
    // Free takes the pointer by reference and sets it to null, which this check relies on.
    EXPECT_EQ(bmp, nullptr);
}

// Line must paint both of its end points: 50 lines from x 0 to 49 on a 50 by 50 image must turn
// all 2500 pixels red, with none missed at either end.
TEST(BaseBitmap, PenLinesPaintBothEnds) {
    BaseBitmap bmp;
    ASSERT_EQ(bmp.Init(50, 50, 24), IMAGERESULT_OK);
    bmp.SetPen(255, 0, 0);
    for (Int32 y = 0; y < 50; ++y)
        bmp.Line(0, y, 49, y);
    int red = 0;
    for (Int32 y = 0; y < 50; ++y) {
        for (Int32 x = 0; x < 50; ++x) {
            UInt16 r, g, b;
            bmp.GetPixel(x, y, &r, &g, &b);
            red += (r == 255 && g == 0 && b == 0);
        }
    }
    EXPECT_EQ(red, 2500);
    BaseBitmap diagonal;
    ASSERT_EQ(diagonal.Init(4, 4, 24), IMAGERESULT_OK);
    diagonal.SetPen(0, 0, 255);
    // Drawn backwards, from (3, 3) to (0, 0), yet all four diagonal pixels must be blue. The pixel
    // one row below each, wrapping to row 0 for i = 3, must stay unpainted.
    diagonal.Line(3, 3, 0, 0);
    for (Int32 i = 0; i < 4; ++i) {
        UInt16 r, g, b;
        diagonal.GetPixel(i, i, &r, &g, &b);
        EXPECT_EQ(b, 255) << i;
        diagonal.GetPixel(i, (i + 1) % 4, &r, &g, &b);
        EXPECT_EQ(b, 0) << i;
    }
    // A width of 0 is a parameter error.
    EXPECT_EQ(bmp.Init(0, 10), IMAGERESULT_PARAM_ERROR);
}

TEST(HostEvents, OpenedPagesAndEventsAreRecorded) {
    // The event record is global, so it is reset first and events from earlier tests are not
    // counted.
    host::ResetEvents();
    EXPECT_TRUE(GeOpenHTML("https://example.org/ovrin"));
    // An empty URL is refused and not recorded, which is why only one URL appears below.
    EXPECT_FALSE(GeOpenHTML(""));
    EventAdd();
    EventAdd();
    DrawViews(0x8000);
    CallCommand(12161);
    const host::Events& e = host::RecordedEvents();
    EXPECT_EQ(e.openedUrls, (std::vector<String>{"https://example.org/ovrin"}));
    EXPECT_EQ(e.eventAdds, 2);
    EXPECT_EQ(e.redraws, 1);
    ASSERT_EQ(e.commands.size(), 1u);
    // The command is recorded with a second value of 0. It is also counted once as the render
    // settings being shown.
    EXPECT_EQ(e.commands[0], std::make_pair(Int32(12161), Int32(0)));
    EXPECT_EQ(e.renderSettingsShown, 1);
    EXPECT_EQ(e.redrawFlags, std::vector<Int32>{0x8000});
    host::ResetEvents();
    EXPECT_EQ(host::RecordedEvents().eventAdds, 0);
}

TEST(HostEvents, DialogsNoOneAnswersTakeTheCautiousButton) {
    host::ResetEvents();
    // With no user interface set, each message box takes the button that does not go ahead: No for
    // yes/no, Cancel for retry/cancel, and OK when OK is the only button.
    EXPECT_EQ(GeOutString("Proceed?", GEMB_YESNO | GEMB_ICONQUESTION), GEMB_R_NO);
    EXPECT_EQ(GeOutString("Done.", GEMB_OK), GEMB_R_OK);
    EXPECT_EQ(GeOutString("Retry?", GEMB_RETRYCANCEL), GEMB_R_CANCEL);
    const auto& shown = host::RecordedEvents().messages;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text.GetStdString(), "Proceed?");
    EXPECT_EQ(shown[0].flags, 0x24);
    EXPECT_EQ(shown[0].answer, GEMB_R_NO);

    // An application's user interface answers and sees the render settings open.
    struct Answering : host::UserInterface {
        Int32 ShowMessage(const String&, Int32) override { return GEMB_R_YES; }
        void ShowRenderSettings(BaseDocument*) override { ++opened; }
        int opened = 0;
    } ui;
    // SetUserInterface returns the interface it replaces. Restoring it at the end keeps this local
    // object from remaining the host's interface after the test.
    host::UserInterface* previous = host::SetUserInterface(&ui);
    EXPECT_EQ(GeOutString("Proceed?", GEMB_YESNO), GEMB_R_YES);
    CallCommand(12161);
    // Only the command number treated as opening the render settings reaches ShowRenderSettings,
    // so opened stays at 1.
    CallCommand(99999); // not a host command: recorded only
    EXPECT_EQ(ui.opened, 1);
    host::SetUserInterface(previous);
    host::ResetEvents();
}

} // namespace
