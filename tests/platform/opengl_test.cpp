/*
 * Exercises the OpenGL layer through platform_probe hooks that log each GL call with its context,
 * error and lock state, and expose each context's textures, bindings and framebuffers. The GLTest
 * fixture turns logging on, creates a context and makes it current before each test, then clears
 * the current context and logging afterwards. Tests cover pixel conversion on upload, row
 * unpacking, error codes, clears into a framebuffer's texture, routing calls to the current
 * context, context locks, per-thread autorelease pool depth and context creation.
 */
#include "foundation.h"
#include "opengl.h"
#include "opengl_context.h"
#include "platform_probe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

using platform_probe::GLCall;

const NSOpenGLPixelFormatAttribute kAttributes[] = {NSOpenGLPFADoubleBuffer, 0};

// A context of its own, current on the test's thread, with one W × H texture bound.
class GLTest : public testing::Test {
protected:
    void SetUp() override {
        // Logging is switched on before the context exists, so every call of the test is recorded.
        platform_probe::setGLCallLogging(true);
        context = NSOpenGLContext::create(NSOpenGLPixelFormat(kAttributes));
        ASSERT_TRUE(context);
        ctx = context->cglContextObj();
        context->makeCurrentContext();
    }
    void TearDown() override {
        // With no context current, calls made by the next test cannot reach this one, which the
        // unique_ptr destroys with the fixture.
        NSOpenGLContext::clearCurrentContext();
        platform_probe::setGLCallLogging(false);
    }
    // The texture stays bound to the rectangle target, and with null pixels its texels start at
    // zero, as the expected buffers of the tests assume.
    GLuint MakeTexture(GLint internalFormat, GLsizei w, GLsizei h) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_RECTANGLE_ARB, name);
        glTexImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, internalFormat, w, h, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, nullptr);
        return name;
    }
    GLenum LastError() {
        // Taking the log also empties it, so each check sees only calls made since the last one;
        // an empty log yields 0xFFFF, which cannot pass for GL_NO_ERROR.
        const std::vector<GLCall> calls = platform_probe::takeGLCalls(ctx);
        return calls.empty() ? GLenum(0xFFFF) : calls.back().error;
    }
    std::vector<std::uint8_t> Texels(GLuint name) {
        return platform_probe::texture(ctx, name).value().texels;
    }

    std::unique_ptr<NSOpenGLContext> context;
    CGLContextObj ctx = nullptr;
};

TEST_F(GLTest, UploadsConvertToTheTextureFormat) {
    const float rgbaF[] = {0.5f, -1.0f, 2.0f, 0.25f};
    const float rgbF[] = {0.2f, 1.0f, 0.0f};
    const std::uint8_t rgbaB[] = {9, 8, 7, 6};
    const std::uint8_t rgbB[] = {1, 2, 3};
    struct Case {
        GLint internalFormat;
        GLenum format, type;
        const void* pixels;
        // texel holds the expected bytes, one per channel of the internal format; its length sets
        // the channel count below.
        std::vector<std::uint8_t> texel;
    } cases[] = {
        // Floats are clamped to 0…1 and rounded: 0.5 → 128, 0.25 → 64, 0.2 → 51.
        {GL_RGBA8, GL_RGBA, GL_FLOAT, rgbaF, {128, 0, 255, 64}},
        {GL_RGB8, GL_RGBA, GL_FLOAT, rgbaF, {128, 0, 255}},
        {GL_RGBA8, GL_RGB, GL_FLOAT, rgbF, {51, 255, 0, 255}},
        {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, rgbaB, {9, 8, 7, 6}},
        {GL_RGB8, GL_RGBA, GL_UNSIGNED_BYTE, rgbaB, {9, 8, 7}},
        {GL_RGBA8, GL_RGB, GL_UNSIGNED_BYTE, rgbB, {1, 2, 3, 255}},
    };
    int checked = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << checked);
        const GLuint name = MakeTexture(c.internalFormat, 3, 2);
        glTexSubImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, 2, 1, 1, 1, c.format, c.type, c.pixels);
        EXPECT_EQ(LastError(), GL_NO_ERROR);
        // Only texel (2, 1) of the 3 × 2 texture changes.
        const size_t channels = c.texel.size();
        std::vector<std::uint8_t> expected(3 * 2 * channels, 0);
        // Texel (2, 1) is pixel 1 × 3 + 2 = 5 in row-major order, so its bytes begin at 5 ×
        // channels.
        std::copy(c.texel.begin(), c.texel.end(), expected.begin() + 5 * channels);
        EXPECT_EQ(Texels(name), expected);
        ++checked;
    }
    EXPECT_EQ(checked, 6);
}

TEST_F(GLTest, RowsAreUnpackedWithFourByteAlignment) {
    const GLuint name = MakeTexture(GL_RGB8, 1, 2);
    // Two RGB rows of one pixel: each row is padded to 4 bytes.
    const std::uint8_t rows[] = {10, 20, 30, 0xEE, 40, 50, 60, 0xEE};
    glTexSubImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, 0, 0, 1, 2, GL_RGB, GL_UNSIGNED_BYTE, rows);
    // With the default 4-byte alignment each 3-byte row is followed by one padding byte, so the
    // 0xEE bytes must not appear.
    EXPECT_EQ(Texels(name), (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60}));
}

TEST_F(GLTest, InvalidCallsRaiseTheirErrorAndChangeNothing) {
    const GLuint name = MakeTexture(GL_RGBA8, 4, 4);
    platform_probe::takeGLCalls(ctx);
    // Twenty floats cover the widest case, 2 × 1 RGBA, with room to spare; only the first four are
    // set.
    const float px[4 * 5] = {1, 1, 1, 1};
    struct Case {
        GLint x, y;
        GLsizei w, h;
        GLenum format, type;
        GLenum error;
    } cases[] = {
        {3, 0, 2, 1, GL_RGBA, GL_FLOAT, GL_INVALID_VALUE},  // past the right edge
        {0, 4, 1, 1, GL_RGBA, GL_FLOAT, GL_INVALID_VALUE},  // past the last row
        {-1, 0, 1, 1, GL_RGBA, GL_FLOAT, GL_INVALID_VALUE}, // before the first column
        {0, 0, 1, 1, GL_RGB8, GL_FLOAT, GL_INVALID_ENUM},   // sized format as pixel format
        {0, 0, 1, 1, GL_RGBA, GL_RGBA, GL_INVALID_ENUM},    // bad type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
        glTexSubImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, c.x, c.y, c.w, c.h, c.format, c.type, px);
        EXPECT_EQ(LastError(), c.error);
    }
    // Every case failed, so the 4 × 4 RGBA texture must still be all zeros.
    EXPECT_EQ(Texels(name), std::vector<std::uint8_t>(4 * 4 * 4, 0));

    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 77); // never generated
    EXPECT_EQ(LastError(), GL_INVALID_OPERATION);
    glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
    glTexSubImage2D(GL_TEXTURE_RECTANGLE_ARB, 0, 0, 0, 1, 1, GL_RGBA, GL_FLOAT, px);
    EXPECT_EQ(LastError(), GL_INVALID_OPERATION); // no texture bound
}

TEST_F(GLTest, ClearFillsTheFramebuffersTextureAndDeletingDetaches) {
    const GLuint name = MakeTexture(GL_RGBA8, 2, 2);
    GLuint fb = 0;
    glGenFramebuffersEXT(1, &fb);
    glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, fb);
    glFramebufferTextureEXT(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, name, 0);
    glClearColor(1.0f, 0.5f, 0.0f, 0.25f);
    // Clear colour (1, 0.5, 0, 0.25) becomes 255, 128, 0, 64 in each of the four texels; 0.5 × 255
    // = 127.5 rounds up.
    glClear(GL_COLOR_BUFFER_BIT);
    // The log still holds the texture creation calls, so they too must be free of errors.
    for (const GLCall& c : platform_probe::takeGLCalls(ctx))
        EXPECT_EQ(c.error, GL_NO_ERROR) << c.function;
    const std::vector<std::uint8_t> expected = {255, 128, 0, 64, 255, 128, 0, 64,
                                                255, 128, 0, 64, 255, 128, 0, 64};
    EXPECT_EQ(Texels(name), expected);

    // Deleting the texture must remove it, unbind it and detach it from the framebuffer.
    glDeleteTextures(1, &name);
    EXPECT_FALSE(platform_probe::texture(ctx, name));
    EXPECT_EQ(platform_probe::boundTexture(ctx, GL_TEXTURE_RECTANGLE_ARB), 0u);
    EXPECT_EQ(platform_probe::framebufferColorTexture(ctx, fb), 0u);
    glDeleteFramebuffersEXT(1, &fb);
    EXPECT_EQ(platform_probe::framebufferCount(ctx), 0);
    EXPECT_EQ(platform_probe::boundFramebuffer(ctx), 0u);
}

TEST_F(GLTest, CallsReachOnlyTheCurrentContext) {
    auto other = NSOpenGLContext::create(NSOpenGLPixelFormat(kAttributes));
    other->makeCurrentContext();
    EXPECT_EQ(NSOpenGLContext::currentContext(), other.get());
    GLuint name = 0;
    glGenTextures(1, &name);
    EXPECT_EQ(platform_probe::textureCount(other->cglContextObj()), 1);
    EXPECT_EQ(platform_probe::textureCount(ctx), 0);

    NSOpenGLContext::clearCurrentContext();
    // With no current context these two calls reach no context and are logged as orphans with a
    // null context.
    glGenTextures(1, &name);
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    EXPECT_EQ(platform_probe::textureCount(other->cglContextObj()), 1);
    const std::vector<GLCall> orphans = platform_probe::takeGLCallsWithoutContext();
    ASSERT_EQ(orphans.size(), 2u);
    EXPECT_TRUE(orphans[0].is("glGenTextures"));
    EXPECT_EQ(orphans[0].context, nullptr);

    // Destroying the current context leaves the thread without one.
    other->makeCurrentContext();
    other.reset();
    EXPECT_EQ(NSOpenGLContext::currentContext(), nullptr);
}

TEST_F(GLTest, LockIsExclusiveAndTheLogShowsWhoHeldIt) {
    glEnable(GL_TEXTURE_RECTANGLE_ARB);
    // The first glEnable ran unlocked and the second runs while this thread holds the lock; the
    // log records which.
    CGLLockContext(ctx);
    glEnable(GL_TEXTURE_RECTANGLE_ARB);

    std::atomic<bool> acquired{false};
    std::thread other([&] {
        CGLLockContext(ctx);
        acquired = true;
        CGLUnlockContext(ctx);
    });
    // The sleep gives the other thread time to block on the lock; acquired still being false shows
    // that it waited.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(acquired);
    CGLUnlockContext(ctx);
    other.join();
    EXPECT_TRUE(acquired);

    const std::vector<GLCall> calls = platform_probe::takeGLCalls(ctx);
    // Only the two glEnable calls are logged; the lock calls are not.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].lockedByCaller);
    EXPECT_TRUE(calls[1].lockedByCaller);
}

TEST(Foundation, PoolsCountPerThreadAndDrainOnce) {
    EXPECT_EQ(platform_probe::autoreleasePoolDepth(), 0);
    {
        NSAutoreleasePool outer;
        NSAutoreleasePool inner;
        EXPECT_EQ(platform_probe::autoreleasePoolDepth(), 2);
        // The second drain changes nothing, and inner's destructor later lowers the depth no
        // further, as the final check of 0 shows.
        inner.drain();
        inner.drain();
        EXPECT_EQ(platform_probe::autoreleasePoolDepth(), 1);
        // A new thread starts at depth 0 because the count is kept per thread.
        std::thread([] { EXPECT_EQ(platform_probe::autoreleasePoolDepth(), 0); }).join();
    }
    EXPECT_EQ(platform_probe::autoreleasePoolDepth(), 0);
}

TEST(OpenGLContext, KeepsItsPixelFormatAndCanBeUnavailable) {
    const NSOpenGLPixelFormatAttribute attributes[] = {NSOpenGLPFADoubleBuffer,
                                                       NSOpenGLPFAPixelBuffer, 0};
    auto context = NSOpenGLContext::create(NSOpenGLPixelFormat(attributes));
    ASSERT_TRUE(context);
    // The stored format holds the two attributes without the list's terminating 0.
    EXPECT_EQ(platform_probe::pixelFormat(context->cglContextObj()),
              (std::vector<NSOpenGLPixelFormatAttribute>{5, 90}));
    // While contexts are unavailable, create returns null; availability is restored so later tests
    // can still create contexts.
    platform_probe::setOpenGLContextsAvailable(false);
    EXPECT_FALSE(NSOpenGLContext::create(NSOpenGLPixelFormat(attributes)));
    platform_probe::setOpenGLContextsAvailable(true);
}

} // namespace
