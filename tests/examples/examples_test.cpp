// Every example scene of the plug-in's Examples folder loads and renders, at a small size, through
// the lens it was made for.
#include "OvrinTag/ovrin_fixture.h"
#include "document_render.h"
#include "scene/scene_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> ExampleFiles() {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(testPluginDir) / "Examples"))
        files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

struct Expected {
    const char* file;
    int passes; // eyes × faces
};

// The examples a user starts from, and the passes their lens renders.
constexpr Expected expected[] = {
    {"demo-fulldome.json", 2},      {"demo-fisheye.json", 1},
    {"demo-little-planet.json", 1}, {"demo-stereo-panorama.json", 2},
    {"demo-cylindrical.json", 1},   {"demo-stereo-cubemap.json", 12},
};

TEST(Examples, TheFolderHoldsTheSixStartingPoints) {
    const auto files = ExampleFiles();
    for (const Expected& e : expected) {
        EXPECT_TRUE(std::any_of(files.begin(), files.end(), [&](const fs::path& p) {
            return p.filename() == e.file;
        })) << e.file;
    }
}

TEST(Examples, EachLoadsAndRendersSmall) {
    RegisterOvrinNodeTypes();
    const auto files = ExampleFiles();
    ASSERT_GE(files.size(), std::size(expected));
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        std::string error;
        BaseDocument* doc = host::LoadSceneFile(file.string(), error);
        ASSERT_NE(doc, nullptr) << error;
        SetActiveDocument(doc);
        // An eighth of the example's own size keeps its aspect and its layout's proportions.
        BaseContainer* rd = doc->GetActiveRenderData()->GetDataInstance();
        const double w = rd->GetFloat(RENDERDATA_WIDTH), h = rd->GetFloat(RENDERDATA_HEIGHT);
        rd->SetFloat(RENDERDATA_WIDTH, std::max(8.0, w / 8));
        rd->SetFloat(RENDERDATA_HEIGHT, std::max(8.0, h / 8));
        host::RenderJob job;
        job.threads = 2;
        host::RenderOutcome outcome;
        ASSERT_TRUE(host::RenderDocument(doc, job, outcome, error)) << error;
        EXPECT_EQ(outcome.lastFrame.width, int(std::max(8.0, w / 8)));
        const auto known =
            std::find_if(std::begin(expected), std::end(expected),
                         [&](const Expected& e) { return file.filename() == e.file; });
        if (known != std::end(expected)) {
            EXPECT_EQ(outcome.passes, known->passes);
        }
        // The scene shows: the picture is not one flat colour.
        const auto& px = outcome.lastFrame.rgba;
        ASSERT_FALSE(px.empty());
        const bool varied = std::any_of(px.begin(), px.end(), [&](float v) { return v != px[0]; });
        EXPECT_TRUE(varied);
        SetActiveDocument(nullptr);
        BaseDocument::Free(doc);
    }
}

} // namespace
