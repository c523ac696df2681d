// The module's client of the remote-configuration library: one process-wide wrapper that loads the
// library, tells it the product's identity and answers switch, A/B-test, raw-text and update
// queries. Every query answers its default while the library or the interface is missing.
#pragma once

#include "common/module_holder.h"

#include "suite/quadrix.h"

#include <atomic>
#include <memory>
#include <string>

namespace quadrix {

// The identity attributes, in the order the library is told them.
struct ProductIdentity {
    std::wstring userId;
    std::wstring appName;
    std::wstring appId;
    std::wstring tryNo;
    std::wstring tid1, tid2, tod1, tod2, iid;
    std::wstring installIndexId;
    std::wstring cityNumber;
};

class IKQuadrixWarpper {
public:
    virtual bool Init() = 0;
    virtual bool Uninit() = 0;
    virtual bool IsSwitchOn(const wchar_t* name, bool fallback) = 0;
    virtual int GetABTest(const wchar_t* name, int fallback) = 0;
    virtual bool GetRawText(const wchar_t* name, std::wstring& text) = 0;
    virtual bool GetABTestText(const wchar_t* name, const wchar_t* fallback, std::wstring& text) = 0;
    virtual bool IsUpdated() = 0;
    virtual bool QueryByName(const wchar_t* interfaceName, const wchar_t* argument) = 0;
    virtual IBaseInterface* GetInterfaceByName(const wchar_t* interfaceName) = 0;
};

// This product's description: where the library lies and who we are.
struct KVelmProductConfig {
    // The suite's install folder followed by "quadrix.dll"; empty when the suite is not installed.
    static std::wstring LibraryPath();
    static ProductIdentity Identity();
};

// Tells `config` the identity, then the registry path where the library keeps its state when it
// offers that.
void ConfigureLibrary(IConfig& config, const ProductIdentity& identity);

template <typename Product>
class KQuadrixWarpper : public IKQuadrixWarpper {
public:
    KQuadrixWarpper() = default;
    KQuadrixWarpper(const KQuadrixWarpper&) = delete;
    KQuadrixWarpper& operator=(const KQuadrixWarpper&) = delete;

    static KQuadrixWarpper& Instance() {
        static KQuadrixWarpper instance;
        return instance;
    }

    // Loads and configures the library once: a failed attempt also counts, so a later Init answers
    // true at once and the queries answer their defaults (or the loaded library's answers).
    bool Init() override;
    // Stops the library object and forgets it; the library itself stays loaded.
    bool Uninit() override;

    bool IsSwitchOn(const wchar_t* name, bool fallback) override;
    int GetABTest(const wchar_t* name, int fallback) override;
    bool GetRawText(const wchar_t* name, std::wstring& text) override;
    // The answer, or `fallback` when there is none; true when answered.
    bool GetABTestText(const wchar_t* name, const wchar_t* fallback, std::wstring& text) override;
    bool IsUpdated() override;
    // Whether the sub-interface `interfaceName` supports the operation `argument`.
    bool QueryByName(const wchar_t* interfaceName, const wchar_t* argument) override;
    IBaseInterface* GetInterfaceByName(const wchar_t* interfaceName) override;

private:
    struct Holder {
        ILibraryObject* object = nullptr;
        rz::KModuleHolder module;
    };

    template <typename Interface>
    Interface* Find(const wchar_t* name) {
        return dynamic_cast<Interface*>(GetInterfaceByName(name));
    }
    bool Load();

    std::unique_ptr<Holder> m_holder;
    std::atomic<int> m_started{0};
};

using KVelmQuadrix = KQuadrixWarpper<KVelmProductConfig>;

}  // namespace quadrix
