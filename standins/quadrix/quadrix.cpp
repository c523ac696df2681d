// The remote-configuration library as a stand-in: switches, A/B-test values and raw texts come
// from "quadrix.ini" beside this library, read afresh at every query so that it can be edited
// while the module runs. A name the file does not list gets the caller's default.
//
//   [switch]  name=1 or 0          [abtest]  name=number or text
//   [raw]     name=text            [update]  updated=1
//
// The identity the module configured can be read back as the raw texts "identity.<attribute>"
// (userid, usertype, appname, appid, tryno, tid1, tid2, tod1, tod2, iid, idex, client, city,
// regpath).
#include "common/module_path.h"
#include "common/win.h"

#include "suite/class_object.h"
#include "suite/quadrix.h"

#include <oleauto.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>

namespace {

constexpr wchar_t kMissing[] = L"\x01";

std::wstring AnswerFile() { return rz::GetModuleDir(rz::GetCurrentModule()) + L"quadrix.ini"; }

// The value of `key`, nothing when the file does not list it.
std::optional<std::wstring> ReadAnswer(const wchar_t* section, const wchar_t* key) {
    if (!key || !*key) return std::nullopt;
    wchar_t value[4096] = {};
    ::GetPrivateProfileStringW(section, key, kMissing, value, DWORD(std::size(value)), AnswerFile().c_str());
    if (std::wstring(value) == kMissing) return std::nullopt;
    return std::wstring(value);
}

BSTR Allocate(const std::wstring& text) { return ::SysAllocStringLen(text.data(), UINT(text.size())); }

class Identity {
public:
    void Set(const wchar_t* attribute, const wchar_t* value) {
        std::lock_guard lock(m_lock);
        m_values[attribute] = value ? value : L"";
    }
    std::optional<std::wstring> Get(const std::wstring& attribute) {
        std::lock_guard lock(m_lock);
        const auto found = m_values.find(attribute);
        if (found == m_values.end()) return std::nullopt;
        return found->second;
    }

private:
    std::mutex m_lock;
    std::map<std::wstring, std::wstring> m_values;
};

Identity g_identity;

// Every sub-interface supports the operations it declares; nothing else is asked of it.
template <typename Interface>
class Base : public Interface {
public:
    void Reserved0() override {}
    void Reserved1() override {}
    void Reserved2() override {}
    bool IsSupported(const wchar_t* operation) override {
        return operation && std::wstring(operation) == L"SetRelativeRegPath" &&
               std::is_same_v<Interface, quadrix::IConfig>;
    }
    void Reserved4() override {}
    void Reserved5() override {}
};

class Config : public Base<quadrix::IConfig> {
public:
    void SetUserId(const wchar_t* value) override { g_identity.Set(L"userid", value); }
    void SetUserKind(const wchar_t* value) override { g_identity.Set(L"usertype", value); }
    void SetAppName(const wchar_t* value) override { g_identity.Set(L"appname", value); }
    void SetAppId(const wchar_t* value) override { g_identity.Set(L"appid", value); }
    void SetTryNo(const wchar_t* value) override { g_identity.Set(L"tryno", value); }
    void SetTid1(const wchar_t* value) override { g_identity.Set(L"tid1", value); }
    void SetTid2(const wchar_t* value) override { g_identity.Set(L"tid2", value); }
    void SetTod1(const wchar_t* value) override { g_identity.Set(L"tod1", value); }
    void SetTod2(const wchar_t* value) override { g_identity.Set(L"tod2", value); }
    void SetInstallId(const wchar_t* value) override { g_identity.Set(L"iid", value); }
    void SetInstallIndexId(const wchar_t* value) override { g_identity.Set(L"idex", value); }
    void SetClientFlag(const wchar_t* value) override { g_identity.Set(L"client", value); }
    void SetCityNumber(const wchar_t* value) override { g_identity.Set(L"city", value); }
    void SetRelativeRegPath(const wchar_t* value) override { g_identity.Set(L"regpath", value); }
};

class Switch : public Base<quadrix::ISwitch> {
public:
    bool IsOn(const wchar_t* name, bool fallback) override {
        const auto answer = ReadAnswer(L"switch", name);
        return answer ? _wtoi(answer->c_str()) != 0 : fallback;
    }
};

class ABTest : public Base<quadrix::IABTest> {
public:
    int GetInt(const wchar_t* name, int fallback) override {
        const auto answer = ReadAnswer(L"abtest", name);
        return answer ? _wtoi(answer->c_str()) : fallback;
    }
    bool GetText(const wchar_t* name, const wchar_t* fallback, BSTR* text) override {
        if (!text) return false;
        const auto answer = ReadAnswer(L"abtest", name);
        *text = Allocate(answer ? *answer : std::wstring(fallback ? fallback : L""));
        return answer.has_value();
    }
};

class Raw : public Base<quadrix::IRaw> {
public:
    bool GetText(const wchar_t* name, BSTR* text) override {
        if (!text || !name) return false;
        const std::wstring key = name;
        constexpr std::wstring_view kIdentityPrefix = L"identity.";
        const auto answer = key.starts_with(kIdentityPrefix) ? g_identity.Get(key.substr(kIdentityPrefix.size()))
                                                             : ReadAnswer(L"raw", name);
        if (!answer) return false;
        *text = Allocate(*answer);
        return true;
    }
};

class Update : public Base<quadrix::IUpdate> {
public:
    bool IsUpdated() override {
        const auto answer = ReadAnswer(L"update", L"updated");
        return answer && _wtoi(answer->c_str()) != 0;
    }
};

class LibraryObject : public quadrix::ILibraryObject {
public:
    void Reserved0() override {}
    bool Start() override {
        m_started = true;
        return true;
    }
    void Stop() override { m_started = false; }
    void Reserved3() override {}
    quadrix::IBaseInterface* GetInterface(const wchar_t* name) override {
        if (!name || !m_started) return nullptr;
        const std::wstring wanted = name;
        if (wanted == L"config") return &m_config;
        if (wanted == L"switch") return &m_switch;
        if (wanted == L"abtest") return &m_abtest;
        if (wanted == L"raw") return &m_raw;
        if (wanted == L"update") return &m_update;
        return nullptr;
    }

private:
    bool m_started = false;
    Config m_config;
    Switch m_switch;
    ABTest m_abtest;
    Raw m_raw;
    Update m_update;
};

LibraryObject g_library;

}  // namespace

// Exported as "DllGetClassObject" (see the .def file).
extern "C" long __stdcall QuadrixGetClassObject(const GUID* classId, void** object) {
    if (!classId || !object) return E_POINTER;
    *object = ::IsEqualGUID(*classId, quadrix::kLibraryClassId) ? &g_library : nullptr;
    return *object ? S_OK : CLASS_E_CLASSNOTAVAILABLE;
}
