#include "lm_fixture.h"

#include "common/handle.h"
#include "common/text.h"
#include "lmui/lm_png_pool.h"
#include "lmui/lm_res_manager.h"
#include "lmui/lm_skin_table.h"
#include "lmui/lm_string.h"
#include "lmui/lm_style_pool.h"

#include <memory>
#include <vector>

namespace lmtest {

ScratchFolder::ScratchFolder() {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    static int counter = 0;
    m_path = rz::Format(L"%slmui-%lu-%d", temp, ::GetCurrentProcessId(), ++counter);
    ::CreateDirectoryW(m_path.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() {
    WIN32_FIND_DATAW found{};
    rz::UniqueFind find(::FindFirstFileW((m_path + L"\\*").c_str(), &found));
    if (find) {
        do {
            const std::wstring name = found.cFileName;
            if (name != L"." && name != L"..") ::DeleteFileW((m_path + L"\\" + name).c_str());
        } while (::FindNextFileW(find.get(), &found));
    }
    find.reset();
    ::RemoveDirectoryW(m_path.c_str());
}

void ScratchFolder::WriteFile(const std::wstring& name, const std::string& bytes) const {
    rz::UniqueFile file(::CreateFileW((m_path + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file && !bytes.empty()) ::WriteFile(file.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

namespace {
bool PngEncoder(CLSID& clsid) {
    UINT count = 0, size = 0;
    Gdiplus::GetImageEncodersSize(&count, &size);
    if (!size) return false;
    std::vector<BYTE> buffer(size);
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(buffer.data());
    Gdiplus::GetImageEncoders(count, size, codecs);
    for (UINT i = 0; i < count; ++i)
        if (std::wstring(codecs[i].MimeType) == L"image/png") return clsid = codecs[i].Clsid, true;
    return false;
}
}  // namespace

bool WritePng(const std::wstring& path, int width, int height, const std::function<uint32_t(int, int)>& argb) {
    (void)LmPngPool::Instance();
    CLSID png{};
    if (!PngEncoder(png)) return false;
    Gdiplus::Bitmap bitmap(width, height, PixelFormat32bppARGB);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.SetPixel(x, y, Gdiplus::Color(argb(x, y)));
    return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

bool SavePng(const CLmBitmap& source, const std::wstring& path) {
    CLSID png{};
    if (!PngEncoder(png)) return false;
    // Premultiplied pixels, turned back into straight alpha for the file.
    Gdiplus::Bitmap bitmap(source.Width(), source.Height(), PixelFormat32bppARGB);
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) {
            const uint32_t p = source.GetPixel(x, y);
            const int a = Alpha(p);
            auto straight = [a](int c) { return a ? std::min(255, c * 255 / a) : 0; };
            bitmap.SetPixel(
                x, y,
                Gdiplus::Color(BYTE(a), BYTE(straight(Red(p))), BYTE(straight(Green(p))), BYTE(straight(Blue(p)))));
        }
    return bitmap.Save(path.c_str(), &png, nullptr) == Gdiplus::Ok;
}

void ResetTables() {
    LmSkinTable::Instance().RemoveAll();
    LmStylePool::Instance().RemoveAll();
    LmString::Instance().RemoveAll();
}

void UseOnly(const ScratchFolder& folder) {
    LmResManager& loader = LmResManager::Instance();
    loader.ClearFolders();
    loader.AddFolder(folder.Path());
    loader.SetFoldersFirst(false);
    loader.SetPrimaryFolder(L"");
    loader.SetPackage(nullptr);
    ResetTables();
}

bool PumpUntil(const std::function<bool()>& done, int timeoutMs) {
    const ULONGLONG end = ::GetTickCount64() + ULONGLONG(timeoutMs);
    while (!done()) {
        if (::GetTickCount64() > end) return false;
        MSG message{};
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

}  // namespace lmtest
