#include "publish/virtualassist/opengl_check.h"

#include "common/apm/apm_client.h"
#include "common/handle.h"
#include "common/log_message.h"
#include "common/system_info.h"
#include "common/text.h"
#include "publish/virtualassist/fault_contained_thread.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rz {

namespace {

// WGL and GL names of the extensions the probe asks for.
constexpr int WGL_DRAW_TO_WINDOW_ARB = 0x2001;
constexpr int WGL_ACCELERATION_ARB = 0x2003;
constexpr int WGL_SUPPORT_OPENGL_ARB = 0x2010;
constexpr int WGL_DOUBLE_BUFFER_ARB = 0x2011;
constexpr int WGL_STEREO_ARB = 0x2012;
constexpr int WGL_PIXEL_TYPE_ARB = 0x2013;
constexpr int WGL_COLOR_BITS_ARB = 0x2014;
constexpr int WGL_ALPHA_BITS_ARB = 0x201B;
constexpr int WGL_DEPTH_BITS_ARB = 0x2022;
constexpr int WGL_STENCIL_BITS_ARB = 0x2023;
constexpr int WGL_FULL_ACCELERATION_ARB = 0x2027;
constexpr int WGL_TYPE_RGBA_ARB = 0x202B;
constexpr int WGL_SAMPLE_BUFFERS_ARB = 0x2041;
constexpr int WGL_SAMPLES_ARB = 0x2042;
constexpr int WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB = 0x20A9;
constexpr int WGL_CONTEXT_MAJOR_VERSION_ARB = 0x2091;
constexpr int WGL_CONTEXT_MINOR_VERSION_ARB = 0x2092;
constexpr unsigned GL_INVALID_ENUM_CODE = 0x0500;
constexpr unsigned GL_SHADING_LANGUAGE_VERSION_NAME = 0x8B8C;

// The stages at which the probe ends without an answer, in the order of its steps; the reports
// carry the numbers.
enum : int {
    kStageNoWindow = 1,
    kStageNoFirstFormat = 2,
    kStageFirstChooseFault = 3,
    kStageFirstSetFault = 4,
    kStageNoCreateContext = 5,
    kStageNoLegacyContext = 6,
    kStageNoDeleteContext = 7,
    kStageLegacyNotCurrent = 8,
    kStageNoGetProcAddress = 9,
    kStageNoMakeCurrent = 10,
    kStageNoSecondFormat = 11,
    kStageSecondChooseFault = 12,
    kStageSecondSetFailed = 13,
    kStageNoFinalContext = 14,
    kStageFinalNotCurrent = 15,
    kStageNoGetString = 16,
    kStageNoShadingText = 17,
};

constexpr uint16_t kRecentShadingCode = 200;
constexpr uint16_t kRejectedQueryCode = 100;
constexpr int kMostSamples = 8;
constexpr int kFewestSamples = 2;
constexpr int kFirstPassAttempts = 6;
constexpr int kSecondPassAttempts = 5;

constexpr wchar_t kProbeClass[] = L"{9A9F5D81-6C07-4692-A936-0F3A06D1C70B}";
constexpr DWORD kProbeStyle = WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU;

using WglCreateContextFn = HGLRC(WINAPI*)(HDC);
using WglDeleteContextFn = BOOL(WINAPI*)(HGLRC);
using WglMakeCurrentFn = BOOL(WINAPI*)(HDC, HGLRC);
using WglGetProcAddressFn = PROC(WINAPI*)(LPCSTR);
using WglGetExtensionsStringFn = const char*(WINAPI*)(HDC);
using WglChoosePixelFormatFn = BOOL(WINAPI*)(HDC, const int*, const FLOAT*, UINT, int*, UINT*);
using WglCreateContextAttribsFn = HGLRC(WINAPI*)(HDC, HGLRC, const int*);
using GlGetErrorFn = unsigned(WINAPI*)();
using GlGetStringFn = const unsigned char*(WINAPI*)(unsigned);

// One probe on the contained thread. `faultStage` is what counts when the driver faults in the
// step being run; `stage` is where the probe ended.
class OpenGlProbe {
public:
    explicit OpenGlProbe(const KLazyLibrary& gl) : m_gl(gl) {}
    OpenGlProbe(const OpenGlProbe&) = delete;
    OpenGlProbe& operator=(const OpenGlProbe&) = delete;
    ~OpenGlProbe() { Release(); }

    static void Run(void* self) {
        auto* probe = static_cast<OpenGlProbe*>(self);
        probe->m_stage = probe->Probe();
        probe->Release();
    }

    // After a fault: the windows went with the probe's thread, and nothing is given back to the
    // driver that faulted. Only the class is still registered.
    void Abandon() {
        if (m_classRegistered) ::UnregisterClassW(kProbeClass, m_instance);
        m_classRegistered = false;
        m_window = nullptr;
        m_dc = nullptr;
        m_context = nullptr;
    }

    [[nodiscard]] int Stage() const { return m_stage; }
    [[nodiscard]] int FaultStage() const { return m_faultStage; }

private:
    int Probe();
    bool CreateProbeWindow();
    int ChooseFirstFormat(int& format);
    int ChooseSecondFormat();
    int ChooseArbFormat(WglGetProcAddressFn getProc);
    bool MakeCurrent(HGLRC context);
    void DeleteContext(HGLRC& context);
    void Release();

    const KLazyLibrary& m_gl;
    HINSTANCE m_instance = ::GetModuleHandleW(nullptr);
    bool m_classRegistered = false;
    HWND m_window = nullptr;
    HDC m_dc = nullptr;
    HGLRC m_context = nullptr;
    PIXELFORMATDESCRIPTOR m_pfd = InitialPixelFormat();
    int m_stage = 0;
    volatile int m_faultStage = 0;
};

bool OpenGlProbe::CreateProbeWindow() {
    WNDCLASSW wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = &::DefWindowProcW;
    wc.hInstance = m_instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = kProbeClass;
    m_classRegistered = ::RegisterClassW(&wc) != 0;
    if (!m_classRegistered) return false;
    RECT frame = {};
    ::AdjustWindowRect(&frame, kProbeStyle, FALSE);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    m_window =
        ::CreateWindowExW(0, kProbeClass, L"", kProbeStyle, x, y, width, height, nullptr, nullptr, m_instance, nullptr);
    return m_window != nullptr;
}

int OpenGlProbe::ChooseFirstFormat(int& format) {
    for (int attempt = 0; attempt < kFirstPassAttempts; ++attempt) {
        if (attempt == kFirstPassAttempts - 1) return kStageNoFirstFormat;
        if (!AdjustPixelFormatForAttempt(m_pfd, attempt)) continue;
        m_faultStage = kStageFirstChooseFault;
        format = ::ChoosePixelFormat(m_dc, &m_pfd);
        if (format) break;
    }
    m_faultStage = kStageFirstSetFault;
    ::SetPixelFormat(m_dc, format, &m_pfd);
    return 0;
}

int OpenGlProbe::ChooseSecondFormat() {
    for (int attempt = 0; attempt < kSecondPassAttempts; ++attempt) {
        if (attempt == kSecondPassAttempts - 1) return kStageNoSecondFormat;
        if (!AdjustPixelFormatForAttempt(m_pfd, attempt)) continue;
        m_faultStage = kStageSecondChooseFault;
        const int format = ::ChoosePixelFormat(m_dc, &m_pfd);
        if (!format) continue;
        m_faultStage = kStageSecondSetFailed;
        return ::SetPixelFormat(m_dc, format, &m_pfd) ? 0 : kStageSecondSetFailed;
    }
    return kStageNoSecondFormat;
}

int OpenGlProbe::ChooseArbFormat(WglGetProcAddressFn getProc) {
    const auto getExtensions = ProcAs<WglGetExtensionsStringFn>(getProc("wglGetExtensionsStringARB"));
    const char* list = getExtensions ? getExtensions(m_dc) : nullptr;
    const WglExtensions extensions = ParseWglExtensions(list ? list : "");
    if (!extensions.pixelFormat) return 0;
    const auto choose = ProcAs<WglChoosePixelFormatFn>(getProc("wglChoosePixelFormatARB"));
    if (!choose) return 0;
    const FLOAT noFloats[] = {0.0f, 0.0f};
    for (int samples = kMostSamples; samples >= kFewestSamples; --samples) {
        const std::vector<int> attributes = PixelFormatAttributes(extensions, samples);
        int format = 0;
        UINT count = 0;
        if (choose(m_dc, attributes.data(), noFloats, 1, &format, &count) && count >= 1) return format;
        if (!extensions.multisample) break;
    }
    return 0;
}

bool OpenGlProbe::MakeCurrent(HGLRC context) {
    const auto makeCurrent = m_gl.GetProcAs<WglMakeCurrentFn>("wglMakeCurrent");
    return m_window && m_dc && context && makeCurrent && makeCurrent(m_dc, context);
}

void OpenGlProbe::DeleteContext(HGLRC& context) {
    if (!context) return;
    if (const auto makeCurrent = m_gl.GetProcAs<WglMakeCurrentFn>("wglMakeCurrent")) makeCurrent(nullptr, nullptr);
    if (const auto deleteContext = m_gl.GetProcAs<WglDeleteContextFn>("wglDeleteContext")) deleteContext(context);
    context = nullptr;
}

void OpenGlProbe::Release() {
    DeleteContext(m_context);
    if (m_dc) ::ReleaseDC(m_window, m_dc);
    m_dc = nullptr;
    if (m_window) ::DestroyWindow(m_window);
    m_window = nullptr;
    if (m_classRegistered) ::UnregisterClassW(kProbeClass, m_instance);
    m_classRegistered = false;
}

int OpenGlProbe::Probe() {
    m_faultStage = kStageNoWindow;
    if (!CreateProbeWindow()) return kStageNoWindow;
    m_dc = ::GetDC(m_window);

    int format = 0;
    if (const int failed = ChooseFirstFormat(format)) return failed;

    const auto createContext = m_gl.GetProcAs<WglCreateContextFn>("wglCreateContext");
    if (!createContext) return kStageNoCreateContext;
    m_faultStage = kStageNoLegacyContext;
    m_context = createContext(m_dc);
    if (!m_context) return kStageNoLegacyContext;
    if (!m_gl.GetProc("wglDeleteContext")) return kStageNoDeleteContext;
    m_faultStage = kStageLegacyNotCurrent;
    if (!MakeCurrent(m_context)) return kStageLegacyNotCurrent;

    const auto getProc = m_gl.GetProcAs<WglGetProcAddressFn>("wglGetProcAddress");
    if (!getProc) return kStageNoGetProcAddress;
    m_faultStage = kStageNoGetProcAddress;
    if (const int arbFormat = ChooseArbFormat(getProc)) format = arbFormat;
    const auto createWithAttributes = ProcAs<WglCreateContextAttribsFn>(getProc("wglCreateContextAttribsARB"));

    m_faultStage = kStageNoMakeCurrent;
    if (!m_gl.GetProc("wglMakeCurrent")) return kStageNoMakeCurrent;
    DeleteContext(m_context);

    m_faultStage = kStageSecondSetFailed;
    if (!format || !::SetPixelFormat(m_dc, format, &m_pfd)) {
        if (const int failed = ChooseSecondFormat()) return failed;
    }

    m_faultStage = kStageNoFinalContext;
    if (createWithAttributes) {
        const int attributes[] = {WGL_CONTEXT_MAJOR_VERSION_ARB, 3, WGL_CONTEXT_MINOR_VERSION_ARB, 1, 0};
        m_context = createWithAttributes(m_dc, nullptr, attributes);
    } else {
        m_context = createContext(m_dc);
    }
    if (!m_context) return kStageNoFinalContext;
    m_faultStage = kStageFinalNotCurrent;
    if (!MakeCurrent(m_context)) return kStageFinalNotCurrent;

    m_faultStage = kStageNoGetString;
    PIXELFORMATDESCRIPTOR inUse = {};
    ::DescribePixelFormat(m_dc, ::GetPixelFormat(m_dc), sizeof(inUse), &inUse);
    const auto getError = m_gl.GetProcAs<GlGetErrorFn>("glGetError");
    const auto getString = m_gl.GetProcAs<GlGetStringFn>("glGetString");
    if (!m_gl.IsLoaded() || !getString) return kStageNoGetString;
    m_faultStage = kStageNoShadingText;
    const auto* text = reinterpret_cast<const char*>(getString(GL_SHADING_LANGUAGE_VERSION_NAME));
    if (!text || !*text) return kStageNoShadingText;
    const bool invalidEnum = getError && getError() == GL_INVALID_ENUM_CODE;
    return StageOfShadingCode(ShadingLanguageCode(text, invalidEnum));
}

}  // namespace

uint16_t ShadingLanguageCode(const char* text, bool invalidEnum) {
    if (invalidEnum) return kRejectedQueryCode;
    const float v = static_cast<float>(std::atof(text ? text : ""));
    const double whole = std::floor(v);
    const double code = whole * 100 + std::floor(10 * (v - whole) + 0.5);
    // A number outside any version is no version.
    if (!std::isfinite(code) || std::fabs(code) > 1e9) return 0;
    return static_cast<uint16_t>(static_cast<int64_t>(code));
}

int StageOfShadingCode(uint16_t code) { return code >= kRecentShadingCode ? kOpenGlStageRecent : kOpenGlStageTooOld; }

int OpenGlResultOfStage(int stage) {
    if (stage == kOpenGlStageRecent) return kOpenGlSupported;
    if (stage == kOpenGlStageTooOld) return kOpenGlNotSupported;
    return kOpenGlProbeFailed;
}

WglExtensions ParseWglExtensions(std::string_view list) {
    const auto has = [&](std::string_view name) { return list.find(name) != std::string_view::npos; };
    WglExtensions e;
    e.pixelFormat = has("WGL_ARB_pixel_format");
    e.multisample = has("WGL_ARB_multisample") || has("WGL_EXT_multisample") || has("WGL_3DFX_multisample");
    e.srgb = has("WGL_ARB_framebuffer_sRGB") || has("WGL_EXT_framebuffer_sRGB");
    return e;
}

std::vector<int> PixelFormatAttributes(const WglExtensions& extensions, int samples) {
    std::vector<int> a = {WGL_DRAW_TO_WINDOW_ARB, 1,
                          WGL_SUPPORT_OPENGL_ARB, 1,
                          WGL_ACCELERATION_ARB,   WGL_FULL_ACCELERATION_ARB,
                          WGL_COLOR_BITS_ARB,     15,
                          WGL_ALPHA_BITS_ARB,     1,
                          WGL_DEPTH_BITS_ARB,     24,
                          WGL_STENCIL_BITS_ARB,   1,
                          WGL_DOUBLE_BUFFER_ARB,  1,
                          WGL_STEREO_ARB,         0,
                          WGL_PIXEL_TYPE_ARB,     WGL_TYPE_RGBA_ARB};
    if (extensions.multisample) a.insert(a.end(), {WGL_SAMPLES_ARB, samples, WGL_SAMPLE_BUFFERS_ARB, 1});
    if (extensions.srgb) a.insert(a.end(), {WGL_FRAMEBUFFER_SRGB_CAPABLE_ARB, 0});
    a.push_back(0);
    return a;
}

PIXELFORMATDESCRIPTOR InitialPixelFormat() {
    PIXELFORMATDESCRIPTOR pfd = {};
    pfd.nSize = sizeof(pfd);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 16;
    pfd.cDepthBits = 24;
    pfd.cStencilBits = 1;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}

bool AdjustPixelFormatForAttempt(PIXELFORMATDESCRIPTOR& descriptor, int attempt) {
    switch (attempt) {
        case 1:
            descriptor.cStencilBits = 0;
            return true;
        case 2:
            descriptor.cDepthBits = 24;
            return true;
        case 3:
            return false;
        case 4:
            descriptor.dwFlags &= ~static_cast<DWORD>(PFD_DOUBLEBUFFER);
            return true;
        default:
            return true;
    }
}

int CheckOpenGLVersion(const KLazyLibrary& opengl32) {
    OpenGlProbe probe(opengl32);
    const bool returned = RunFaultContained(&OpenGlProbe::Run, &probe);
    if (!returned) probe.Abandon();
    const int stage = returned ? probe.Stage() : probe.FaultStage();
    const int result = OpenGlResultOfStage(stage);
    char text[300];
    std::snprintf(text, sizeof(text), "process=%s stage=%d", GetHostExeNameA().c_str(), stage);
    KLOG_INFO << L"mirelo_check_opengl_version_new_v1: ret:" << result << L", " << CodePageToWide(text, CP_ACP);
    KAPMClient::Instance().Report("mirelo_check_opengl_version_new_v1", text, 1.0f);
    return result;
}

int _callCheckOpenGLVersion() {
    KLazyLibrary opengl32(L"opengl32.dll");
    const bool loaded = opengl32.Load();
    KAPMClient::Instance().Report("mirelo_load_opengl32_new", loaded ? "load=1" : "load=0", 1.0f);
    if (!loaded) return kOpenGlNotSupported;
    return CheckOpenGLVersion(opengl32);
}

}  // namespace rz
