#include "publish/virtualassist/opengl_check.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rz {

TEST(OpenGlCheck, ReadsTheShadingLanguageVersion) {
    const struct {
        const char* text;
        bool invalidEnum;
        uint16_t code;
        int stage;
        int result;
    } cases[] = {
        {"1.30", false, 103, 19, -1}, {"1.20", false, 102, 19, -1},
        {"2.00", false, 200, 18, 1},  {"4.60 NVIDIA via Cg compiler", false, 406, 18, 1},
        {"4.60", true, 100, 19, -1},  {"garbage", false, 0, 19, -1},
    };
    for (const auto& c : cases) {
        const uint16_t code = ShadingLanguageCode(c.text, c.invalidEnum);
        EXPECT_EQ(code, c.code) << c.text;
        EXPECT_EQ(StageOfShadingCode(code), c.stage) << c.text;
        EXPECT_EQ(OpenGlResultOfStage(StageOfShadingCode(code)), c.result) << c.text;
    }
    for (int stage = 1; stage <= 17; ++stage) EXPECT_EQ(OpenGlResultOfStage(stage), 0) << stage;
}

TEST(OpenGlCheck, AsksForThePixelFormatTheDriverCanGive) {
    const auto has = [](const std::vector<int>& a, int name) {
        for (size_t i = 0; i + 1 < a.size(); i += 2)
            if (a[i] == name) return true;
        return false;
    };
    constexpr int kSamples = 0x2042, kSampleBuffers = 0x2041, kSrgb = 0x20A9;
    const struct {
        const char* list;
        bool pixelFormat, samples, srgb;
    } cases[] = {
        {"", false, false, false},
        {"WGL_ARB_pixel_format WGL_ARB_multisample", true, true, false},
        {"WGL_ARB_pixel_format WGL_3DFX_multisample WGL_EXT_framebuffer_sRGB", true, true, true},
        {"WGL_ARB_pixel_format WGL_ARB_framebuffer_sRGB", true, false, true},
    };
    for (const auto& c : cases) {
        const WglExtensions e = ParseWglExtensions(c.list);
        EXPECT_EQ(e.pixelFormat, c.pixelFormat) << c.list;
        const std::vector<int> a = PixelFormatAttributes(e, 5);
        EXPECT_EQ(a.size() % 2, 1u) << c.list;
        EXPECT_EQ(a.back(), 0) << c.list;
        EXPECT_EQ(has(a, kSamples), c.samples) << c.list;
        EXPECT_EQ(has(a, kSampleBuffers), c.samples) << c.list;
        EXPECT_EQ(has(a, kSrgb), c.srgb) << c.list;
        if (c.samples) {
            EXPECT_EQ(*(std::find(a.begin(), a.end(), kSamples) + 1), 5) << c.list;
        }
    }
}

TEST(OpenGlCheck, RelaxesThePixelFormatAttemptByAttempt) {
    PIXELFORMATDESCRIPTOR pfd = InitialPixelFormat();
    EXPECT_EQ(pfd.nSize, 40);
    EXPECT_EQ(pfd.cColorBits, 16);
    EXPECT_EQ(pfd.cStencilBits, 1);
    const bool asks[] = {true, true, true, false, true};
    for (int attempt = 0; attempt < 5; ++attempt) EXPECT_EQ(AdjustPixelFormatForAttempt(pfd, attempt), asks[attempt]);
    EXPECT_EQ(pfd.cStencilBits, 0);
    EXPECT_EQ(pfd.cDepthBits, 24);
    EXPECT_EQ(pfd.dwFlags, static_cast<DWORD>(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL));
}

// This machine's driver, whatever it answers, gives a probe result and leaves the host running.
TEST(OpenGlCheck, ThisMachinesProbeReturns) {
    const int result = _callCheckOpenGLVersion();
    EXPECT_TRUE(result == -1 || result == 0 || result == 1) << result;
    // The probe's window class is free again for the next probe.
    WNDCLASSW wc = {};
    EXPECT_FALSE(::GetClassInfoW(::GetModuleHandleW(nullptr), L"{9A9F5D81-6C07-4692-A936-0F3A06D1C70B}", &wc));
}

}  // namespace rz
