// Whether the machine's OpenGL driver can render the desktop assistant: a context of version 3.1
// with a shading language of version 2.00 or later, probed on a hidden window. The probe's
// decisions are functions of the driver's answers; the probe itself runs on a thread of its own,
// so that a driver that faults ends the probe and not the host.
#pragma once

#include "common/lazy_library.h"
#include "common/win.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace rz {

// Probe results.
inline constexpr int kOpenGlSupported = 1;
inline constexpr int kOpenGlNotSupported = -1;
inline constexpr int kOpenGlProbeFailed = 0;

// The reported stages that are not failures of a step.
inline constexpr int kOpenGlStageRecent = 18;
inline constexpr int kOpenGlStageTooOld = 19;

// The version code of the shading-language text: 1.30 gives 103, "4.60 vendor" 406; 100 when the
// driver rejected the query.
[[nodiscard]] uint16_t ShadingLanguageCode(const char* text, bool invalidEnum);
// Stage 18 for a code of 200 or more, else 19.
[[nodiscard]] int StageOfShadingCode(uint16_t code);
// 1 for stage 18, -1 for stage 19, 0 for every failed step.
[[nodiscard]] int OpenGlResultOfStage(int stage);

struct WglExtensions {
    bool pixelFormat = false;
    bool multisample = false;
    bool srgb = false;
};
[[nodiscard]] WglExtensions ParseWglExtensions(std::string_view list);
// The integer attributes for wglChoosePixelFormatARB, ending in 0; the sample pairs only with
// multisampling, the sRGB pair only with sRGB.
[[nodiscard]] std::vector<int> PixelFormatAttributes(const WglExtensions& extensions, int samples);

// The descriptor the search for a pixel format starts with.
[[nodiscard]] PIXELFORMATDESCRIPTOR InitialPixelFormat();
// What attempt `attempt` of a pass changes before it asks: 1 no stencil, 2 24 depth bits, 4 no
// double buffer. False for an attempt that is skipped.
bool AdjustPixelFormatForAttempt(PIXELFORMATDESCRIPTOR& descriptor, int attempt);

// Probes with the given opengl32 library and reports the stage; the probe result.
int CheckOpenGLVersion(const KLazyLibrary& opengl32);
// Loads opengl32.dll and probes with it; -1 without the library.
int _callCheckOpenGLVersion();

}  // namespace rz
