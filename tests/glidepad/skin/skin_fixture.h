// A module folder for skin tests: a scratch folder with data\floatskin\, its config.ini and
// packages, and an observer that records what the skin manager tells it.
#pragma once

#include "glidepad/skin/float_skin.h"
#include "support/scratch_folder.h"

#include <mutex>
#include <string>
#include <vector>

namespace skin_test {

class SkinFolder {
public:
    SkinFolder();
    [[nodiscard]] const std::wstring& moduleDir() const { return m_scratch.path(); }
    [[nodiscard]] std::wstring skinDir() const { return m_scratch.path() + L"data\\floatskin\\"; }
    [[nodiscard]] std::wstring PackagePath(const std::wstring& name) const { return skinDir() + name + L".skin"; }
    // A package whose "config" stream holds `config` (ini text) beside a page script.
    bool AddPackage(const std::wstring& name, const std::string& config) const;
    // config.ini (UTF-16): the "skin" list and, for each name, its display text and window.
    struct Listed {
        std::wstring name;
        std::wstring text;
        int begt = 0;
        int endt = 0;
    };
    bool WriteConfig(const std::vector<Listed>& skins, const std::vector<std::wstring>& festival = {}) const;
    [[nodiscard]] std::wstring UserIniValue(const wchar_t* section, const wchar_t* key) const;

private:
    rz::test::ScratchFolder m_scratch;
};

class RecordingObserver final : public IFloatSkin {
public:
    void OnSkinChanged(const wchar_t* name, int) override { Record(L"changed:", name); }
    void OnSkinListChanged() override {}
    void Reserved2() override {}
    void OnDownloadBegin(const wchar_t* name) override { Record(L"begin:", name); }
    void OnDownloadProgress(const wchar_t* name, int) override { Record(L"progress:", name); }
    void OnDownloadSuccess(const wchar_t* name) override { Record(L"success:", name); }
    void OnDownloadFail(const wchar_t* name) override { Record(L"fail:", name); }
    void OnDownloadStop(const wchar_t* name) override { Record(L"stop:", name); }
    void ApplySkinChange(const wchar_t*, int) override {}
    void ApplySkinListChange() override {}

    [[nodiscard]] std::vector<std::wstring> events();
    [[nodiscard]] int Count(const std::wstring& event);

private:
    void Record(const wchar_t* what, const wchar_t* name);
    std::mutex m_lock;
    std::vector<std::wstring> m_events;
};

}  // namespace skin_test
