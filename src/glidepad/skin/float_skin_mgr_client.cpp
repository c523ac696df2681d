#include "glidepad/skin/float_skin_mgr_client.h"

namespace {

constexpr wchar_t kFunctionKey[] = L"#func#";

}  // namespace

void KFloatSkinMgrClient::BeginCall(const wchar_t* operation) {
    m_request.Clear();
    m_reply.Clear();
    m_request.PutString(kFunctionKey, operation);
}

int KFloatSkinMgrClient::Call() {
    if (!m_target) return -1;
    return m_target->Navigate(&m_request, &m_reply, nullptr);
}

bool KFloatSkinMgrClient::ReadSkinInfo(FloatSkinInfo& record, rz::IBundle* bundle) {
    if (!bundle) return false;
    record.name = bundle->GetString(L"name", L"");
    record.id = bundle->GetString(L"id", L"");
    record.single = bundle->GetInt(L"single", 0);
    record.tiptext = bundle->GetString(L"tiptext", L"");
    return true;
}

void KFloatSkinMgrClient::AddObserver(IFloatSkin* observer) {
    BeginCall(L"AddObserver");
    m_request.PutPtr(L"obj", observer);
    Call();
}

void KFloatSkinMgrClient::RemoveObserver(IFloatSkin* observer) {
    BeginCall(L"RemoveObserver");
    m_request.PutPtr(L"obj", observer);
    Call();
}

int KFloatSkinMgrClient::GetSkinData(const wchar_t* streamPath, ISkinDataSink* sink) {
    BeginCall(L"GetSkinData");
    m_request.PutString(L"name", streamPath);
    m_request.PutPtr(L"buf", sink);
    Call();
    return m_reply.GetInt(L"ret", 0);
}

void KFloatSkinMgrClient::GetCurrentSkin(FloatSkinInfo& record) {
    BeginCall(L"GetCurrentSkin");
    Call();
    ReadSkinInfo(record, &m_reply);
}

std::wstring KFloatSkinMgrClient::GetSkinConfig(const wchar_t* section, const wchar_t* key) {
    BeginCall(L"GetSkinConfig");
    m_request.PutString(L"sec", section);
    m_request.PutString(L"key", key);
    Call();
    return m_reply.GetString(L"ret", L"");
}

void KFloatSkinMgrClient::SetCurrentSkin(const wchar_t* name) {
    BeginCall(L"SetCurrentSkin");
    m_request.PutString(L"name", name);
    Call();
}
