// The pop-control library as a stand-in: it turns pop requests into calls of the tip manager's
// IPC methods. A pop-control object collects a tip name and the "param" and "config" values and
// asks for the tip with "ShowTip"; asking with a value, or with two values, closes tips with
// "CloseTip". A name that the tip manager does not know is written to "nolvet.log" beside this
// library and refused without a call.
#include "common/handle.h"
#include "common/module_path.h"
#include "common/pellix/k_pellix_ipc_call.h"
#include "common/pellix/k_pellix_params.h"
#include "common/text.h"
#include "common/win.h"

#include "suite/nolvet.h"
#include "warning_card.h"

#include <mutex>
#include <new>
#include <set>
#include <string>

namespace {

constexpr int32_t kRefused = -1;
constexpr wchar_t kTipManager[] = L"KFloatTipMgr";

// The tip names of the module's tip factory, and the one that admission renames into it.
const std::set<std::wstring> kKnownTips = {
    L"push_msg_tip",         L"seppdup_mem_tip",    L"speedup_release_mem_tip",   L"olympic_tip",
    L"newstyle_tip",         L"autochangeskin_tip", L"startup_trash_warning_tip", L"network_speed_tip",
    L"high_cpu_process_tip", L"auto_speed_tip",     L"virtual_assist_tip",        L"velm_girl_tip",
    L"push_msg_rcmd_tip",    L"glide_pad_rcmd_tip", L"speedup_mem_big_tip",
};

std::mutex g_logLock;

void AppendLog(const std::string& line) {
    std::lock_guard lock(g_logLock);
    const std::wstring path = rz::GetModuleDir(rz::GetCurrentModule()) + L"nolvet.log";
    rz::UniqueFile file(::CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return;
    DWORD written = 0;
    ::WriteFile(file.get(), line.data(), DWORD(line.size()), &written, nullptr);
}

void RecordRefusal(const std::wstring& name) { AppendLog("refused unknown tip: " + rz::WideToUtf8(name) + "\r\n"); }

constexpr wchar_t kWarningPop[] = L"warning_auto_hide_tip";

int32_t ShowWarning(pellix::IParamBag* param, pellix::IParamBag* config) {
    if (!param || !config) return kRefused;
    WarningCardContent content;
    content.city = param->GetString(L"city", L"");
    content.warn = param->GetString(L"warn", L"");
    content.level = param->GetString(L"warnlevel", L"");
    content.notice = param->GetString(L"warntip", L"");
    content.temp = param->GetString(L"temp", L"");
    content.publishTime = unsigned(param->GetInt(L"publishtime", 0));
    content.timeoutSeconds = config->GetInt(L"timeout", 120);
    AppendLog(rz::WideToUtf8(rz::Format(L"warning card: %s %s tiptype=%d priority=%d timeout=%d\r\n",
                                        content.warn.c_str(), content.level.c_str(), config->GetInt(L"tiptype", 0),
                                        config->GetInt(L"priority", 0), content.timeoutSeconds)));
    return ShowWarningCard(content) ? 0 : kRefused;
}

// "softmemsize" also reaches the tip as "memsize".
void MirrorMemSize(pellix::IParamBag* bag) {
    if (!bag || !bag->Has(L"softmemsize")) return;
    int32_t kind = 0;
    for (uint32_t i = 0; const wchar_t* name = bag->EntryAt(i, &kind); ++i) {
        if (std::wstring(name) != L"softmemsize") continue;
        if (kind == pellix::kEntryInt) {
            bag->SetInt(L"memsize", bag->GetInt(name, 0));
        } else if (kind == pellix::kEntryText) {
            const std::wstring text = bag->GetString(name, L"");
            bag->SetString(L"memsize", text.c_str());
        }
        return;
    }
}

int32_t ShowTip(const std::wstring& name, pellix::IParamBag* param, pellix::IParamBag* config) {
    if (!kKnownTips.count(name)) {
        RecordRefusal(name);
        return kRefused;
    }
    KPellixIpcCall call(kTipManager);
    call.SetString(L"tipname", name.c_str());
    call.SetString(L"param", param ? param->ToText() : L"");
    call.SetString(L"config", config ? config->ToText() : L"");
    call.SetInt(L"tid", int32_t(::GetCurrentThreadId()));
    return call.Call(L"ShowTip");
}

class PopControl final : public nolvet::IPopControl {
public:
    void SetPopName(const wchar_t* name) override { m_name = name ? name : L""; }
    void Reserved1() override {}
    void SetConfigInt(const wchar_t* name, int32_t value) override {
        if (m_config.Bag() && name) m_config.Bag()->SetInt(name, value);
    }
    void Reserved3() override {}
    // Copies every value now, binary ones byte for byte: callers release their bag before they
    // ask, and the tips read the ball's interface back from these bytes.
    void MergeBag(pellix::IParamBag* bag) override {
        if (!bag) return;
        if (m_param.Bag()) bag->CopyTo(m_param.Bag());
        if (m_config.Bag()) bag->CopyTo(m_config.Bag());
    }
    void SetParamInt(const wchar_t* name, int32_t value) override {
        if (m_param.Bag() && name) m_param.Bag()->SetInt(name, value);
    }
    void SetParamText(const wchar_t* name, const wchar_t* value) override {
        if (m_param.Bag() && name) m_param.Bag()->SetString(name, value ? value : L"");
    }
    int32_t Ask() override {
        if (m_name == kWarningPop) return ShowWarning(m_param.Bag(), m_config.Bag());
        MirrorMemSize(m_param.Bag());
        return ShowTip(m_name, m_param.Bag(), m_config.Bag());
    }
    // Closes the tip of this name; the value is the close reason.
    int32_t AskWithValue(int32_t value) override {
        KPellixIpcCall call(kTipManager);
        call.SetString(L"tipname", m_name.c_str());
        call.SetInt(L"reason", value);
        return call.Call(L"CloseTip");
    }
    void Reserved9() override {}
    void Reserved10() override {}
    void Reserved11() override {}
    void Reserved12() override {}
    void Reserved13() override {}
    void Reset() override {
        if (m_param.Bag()) m_param.Bag()->Clear();
        if (m_config.Bag()) m_config.Bag()->Clear();
    }
    void Release() override { delete this; }
    // Closes every tip below `priority` (-1: all of them) with the close reason `reason`.
    int32_t CallWithValues(int32_t priority, int32_t reason) override {
        KPellixIpcCall call(kTipManager);
        call.SetInt(L"priority", priority);
        call.SetInt(L"reason", reason);
        return call.Call(L"CloseTip");
    }

private:
    std::wstring m_name;
    KPellixParams m_param;
    KPellixParams m_config;
};

class PopInterface final : public nolvet::IPopInterface {
public:
    int32_t ShowPop(const wchar_t* popName) override { return ShowTip(popName ? popName : L"", nullptr, nullptr); }
};

}  // namespace

// Exported as "DllCreateObject", "GetPopInterface" and "ReleasePopInterface" (see the .def file).
extern "C" long __stdcall NolvetCreateObject(const GUID* interfaceId, void** object) {
    if (!interfaceId || !object) return E_POINTER;
    *object = nullptr;
    if (!::IsEqualGUID(*interfaceId, nolvet::kPopControlId)) return E_NOINTERFACE;
    *object = static_cast<nolvet::IPopControl*>(new (std::nothrow) PopControl);
    return *object ? S_OK : E_OUTOFMEMORY;
}

extern "C" nolvet::IPopInterface* __stdcall NolvetGetPopInterface() { return new (std::nothrow) PopInterface; }

extern "C" void __stdcall NolvetReleasePopInterface(nolvet::IPopInterface* popInterface) {
    delete static_cast<PopInterface*>(popInterface);
}
