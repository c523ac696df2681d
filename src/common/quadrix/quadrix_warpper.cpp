#include "common/quadrix/quadrix_warpper.h"

#include "common/product_attributes.h"
#include "common/product_paths.h"
#include "common/safe_path.h"

#include "suite/class_object.h"

#include <oleauto.h>

namespace quadrix {

namespace {

constexpr wchar_t kLibraryName[] = L"quadrix.dll";
constexpr wchar_t kRelativeRegPath[] = L"software\\Halvora\\Antivirus\\quadrix";
// The product as the configuration service knows it.
constexpr wchar_t kAppName[] = L"kglidepad";
constexpr wchar_t kAppId[] = L"com.halvora.kglidepad";

// Copies a system string the library handed out and frees it.
std::wstring TakeText(BSTR text) {
    std::wstring copy = text ? std::wstring(text, ::SysStringLen(text)) : std::wstring();
    if (text) ::SysFreeString(text);
    return copy;
}

}  // namespace

std::wstring KVelmProductConfig::LibraryPath() {
    std::wstring folder;
    if (!rz::GetProductInstallPath(rz::kProductSuite, folder)) return {};
    return rz::JoinPath(folder, kLibraryName);
}

ProductIdentity KVelmProductConfig::Identity() {
    ProductIdentity identity;
    identity.userId = rz::ReadUserUid();
    identity.appName = kAppName;
    identity.appId = kAppId;
    identity.tryNo = rz::ReadTrovilTryNo();
    identity.tid1 = rz::ReadSetupValue(L"tid1");
    identity.tid2 = rz::ReadSetupValue(L"tid2");
    identity.tod1 = rz::ReadSetupValue(L"tod1");
    identity.tod2 = rz::ReadSetupValue(L"tod2");
    identity.iid = rz::ReadSetupValue(L"iid");
    identity.installIndexId = rz::ReadUserIdex();
    identity.cityNumber = rz::ReadWeatherCacheCity();
    return identity;
}

void ConfigureLibrary(IConfig& config, const ProductIdentity& identity) {
    config.SetUserId(identity.userId.c_str());
    config.SetUserKind(L"0");
    config.SetAppName(identity.appName.c_str());
    config.SetAppId(identity.appId.c_str());
    config.SetClientFlag(L"1");
    config.SetTryNo(identity.tryNo.c_str());
    config.SetTid1(identity.tid1.c_str());
    config.SetTid2(identity.tid2.c_str());
    config.SetTod1(identity.tod1.c_str());
    config.SetTod2(identity.tod2.c_str());
    config.SetInstallId(identity.iid.c_str());
    config.SetInstallIndexId(identity.installIndexId.c_str());
    config.SetCityNumber(identity.cityNumber.c_str());
    if (config.IsSupported(L"SetRelativeRegPath")) config.SetRelativeRegPath(kRelativeRegPath);
}

template <typename Product>
bool KQuadrixWarpper<Product>::Load() {
    auto holder = std::make_unique<Holder>();
    const std::wstring path = Product::LibraryPath();
    if (path.empty() || !holder->module.Load(path.c_str())) return false;
    const auto getClassObject = reinterpret_cast<suite::GetClassObjectFunction>(
        reinterpret_cast<void*>(holder->module.GetProc("DllGetClassObject")));
    if (!getClassObject) return false;
    void* object = nullptr;
    getClassObject(&kLibraryClassId, &object);
    holder->object = static_cast<ILibraryObject*>(object);
    if (!holder->object) return false;
    if (!holder->object->Start()) {
        holder->object->Stop();
        return false;
    }
    m_holder = std::move(holder);
    return true;
}

template <typename Product>
bool KQuadrixWarpper<Product>::Init() {
    if (m_started.exchange(1) == 1) return true;
    if (!Load()) return false;
    IConfig* config = Find<IConfig>(L"config");
    if (!config) return false;
    ConfigureLibrary(*config, Product::Identity());
    return true;
}

template <typename Product>
bool KQuadrixWarpper<Product>::Uninit() {
    if (m_started.exchange(0) == 0) return true;
    if (m_holder && m_holder->object) m_holder->object->Stop();
    m_holder.reset();
    return true;
}

template <typename Product>
IBaseInterface* KQuadrixWarpper<Product>::GetInterfaceByName(const wchar_t* interfaceName) {
    if (!m_holder || !m_holder->object || !interfaceName) return nullptr;
    return m_holder->object->GetInterface(interfaceName);
}

template <typename Product>
bool KQuadrixWarpper<Product>::IsSwitchOn(const wchar_t* name, bool fallback) {
    ISwitch* switches = Find<ISwitch>(L"switch");
    return switches && name ? switches->IsOn(name, fallback) : fallback;
}

template <typename Product>
int KQuadrixWarpper<Product>::GetABTest(const wchar_t* name, int fallback) {
    IABTest* tests = Find<IABTest>(L"abtest");
    return tests && name ? tests->GetInt(name, fallback) : fallback;
}

template <typename Product>
bool KQuadrixWarpper<Product>::GetRawText(const wchar_t* name, std::wstring& text) {
    IRaw* raw = Find<IRaw>(L"raw");
    BSTR answer = nullptr;
    if (!raw || !name || !raw->GetText(name, &answer)) {
        TakeText(answer);
        return false;
    }
    text = TakeText(answer);
    return true;
}

template <typename Product>
bool KQuadrixWarpper<Product>::GetABTestText(const wchar_t* name, const wchar_t* fallback, std::wstring& text) {
    IABTest* tests = Find<IABTest>(L"abtest");
    BSTR answer = nullptr;
    const bool answered = tests && name && tests->GetText(name, fallback, &answer);
    std::wstring value = TakeText(answer);
    text = answered ? std::move(value) : std::wstring(fallback ? fallback : L"");
    return answered;
}

template <typename Product>
bool KQuadrixWarpper<Product>::IsUpdated() {
    IUpdate* update = Find<IUpdate>(L"update");
    return update && update->IsUpdated();
}

template <typename Product>
bool KQuadrixWarpper<Product>::QueryByName(const wchar_t* interfaceName, const wchar_t* argument) {
    IBaseInterface* found = GetInterfaceByName(interfaceName);
    return found && found->IsSupported(argument);
}

template class KQuadrixWarpper<KVelmProductConfig>;

}  // namespace quadrix
