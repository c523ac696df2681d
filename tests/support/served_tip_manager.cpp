#include "support/served_tip_manager.h"

#include "common/pellix/ipc_interface.h"
#include "common/pellix/k_pellix_params.h"
#include "common/pellix/pellix_exec_wrap.h"
#include "common/settings_store.h"
#include "support/param_bag.h"
#include "support/suite_folder.h"

namespace rz::test {

namespace {

constexpr wchar_t kTamCommonKey[] = L"SOFTWARE\\Halvora\\TAMCommon";
constexpr wchar_t kTipManager[] = L"KFloatTipMgr";

std::map<std::wstring, std::wstring> ParsedEntries(const std::wstring& text) {
    KPellixParams bag;
    if (text.empty() || !bag.Bag() || bag.Bag()->Parse(text.c_str()) != 0) return {};
    return rz::test::BagEntries(bag.Bag());
}

}  // namespace

ServedTipManager::ServedTipManager() {
    m_registry.SetString(HKEY_LOCAL_MACHINE, rz::kSuiteRegistryKey, L"ProgramPath", SuiteFolder());
    m_registry.SetString(HKEY_LOCAL_MACHINE, kTamCommonKey, L"ProgramPath", SuiteFolder());
    m_server = GetIpcInterface();
    if (!m_server) return;
    m_server->RegisterMethod(kTipManager, L"ShowTip",
                             PellixExecWrap<ServedTipManager>::Create(this, &ServedTipManager::ShowTip));
    if (m_server->StartServing(kTipManager) != 0) m_server = nullptr;
}

ServedTipManager::~ServedTipManager() {
    if (!m_server) return;
    m_server->StopServing(kTipManager);
    m_server->RemoveObject(kTipManager);
}

int32_t ServedTipManager::ShowTip(pellix::IParamBag* in, pellix::IParamBag*) {
    if (!in) return -1;
    ShownTipRequest request;
    request.values = rz::test::BagEntries(in);
    request.param = ParsedEntries(request.values[L"param"]);
    request.config = ParsedEntries(request.values[L"config"]);
    const std::lock_guard guard(m_lock);
    m_shown.push_back(std::move(request));
    return m_answer;
}

std::vector<ShownTipRequest> ServedTipManager::Shown() {
    const std::lock_guard guard(m_lock);
    return m_shown;
}

ShownTipRequest ServedTipManager::LastShown(const std::wstring& tipName) {
    const std::lock_guard guard(m_lock);
    for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it)
        if (it->values[L"tipname"] == tipName) return *it;
    return {};
}

}  // namespace rz::test
