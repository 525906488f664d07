// The document opener: xdg-open where a desktop exists, a recorded reason where not.
#include "document_opener.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the life of the object, then puts the old value back.
class EnvVar {
public:
    // The old value is copied into old_ before setenv or unsetenv can change it.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            had_ = true;
        }
        // A null value removes the variable instead of setting it.
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvVar() { had_ ? setenv(name_, old_.c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(DocumentOpener, WithoutADesktopNothingOpensAndTheRequestSaysWhy) {
    // With neither DISPLAY nor WAYLAND_DISPLAY set there is no desktop, so the open must fail and
    // record a reason.
    EnvVar display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    platform_probe::clearOpenedDocuments();
    EXPECT_FALSE(OpenWithDefaultApplication("/tmp/Manual.pdf", ""));
    const auto requests = platform_probe::openRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/tmp/Manual.pdf");
    EXPECT_FALSE(requests[0].opened);
    EXPECT_EQ(requests[0].why, "there is no desktop to open it on");
    // openedDocuments lists the path even though it was not opened.
    EXPECT_EQ(platform_probe::openedDocuments(), std::vector<std::string>{"/tmp/Manual.pdf"});
}

TEST(DocumentOpener, OnADesktopXdgOpenGetsThePath) {
    const fs::path dir = fs::temp_directory_path() / "ovrin-opener-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path record = dir / "opened.txt";
    // A stand-in xdg-open that notes what it was asked to open; a second one that fails.
    std::ofstream(dir / "xdg-open")
        << "#!/bin/sh\nprintf '%s' \"$1\" > '" << record.string() << "'\n";
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    {
        // Putting the folder first on PATH makes this script win over any installed xdg-open.
        EnvVar searchPath("PATH", (dir.string() + ":" + path).c_str());
        EnvVar display("DISPLAY", ":99");
        platform_probe::clearOpenedDocuments();
        // The space in the path must reach the script as one argument, as the record's contents
        // checked later show.
        EXPECT_TRUE(OpenWithDefaultApplication("/tmp/some file.pdf", ""));
        EXPECT_FALSE(OpenWithDefaultApplication("/tmp/x.pdf", "--page 2"));
        // Rewritten in place, the file keeps its executable permission; the new script writes
        // nothing and exits with code 4, so the record keeps the first path.
        std::ofstream(dir / "xdg-open", std::ios::trunc) << "#!/bin/sh\nexit 4\n";
        EXPECT_FALSE(OpenWithDefaultApplication("/tmp/y.pdf", ""));
    }
    std::ifstream in(record);
    std::string got;
    std::getline(in, got);
    EXPECT_EQ(got, "/tmp/some file.pdf");
    const auto requests = platform_probe::openRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests[0].opened);
    EXPECT_EQ(requests[1].why, "the opener takes no parameters");
    EXPECT_EQ(requests[2].why, "xdg-open failed (exit code 4)");
    fs::remove_all(dir);
}

} // namespace
