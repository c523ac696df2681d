#include "common/pop/k_news_user_request.h"

#include "common/lm_json.h"
#include "common/mendor/upd_dll_requests.h"
#include "common/module_log.h"
#include "common/module_path.h"
#include "common/pop/ab_test_dll.h"
#include "common/pop/news_settings.h"
#include "common/product_data_folders.h"
#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/telvo/machine_report_ids.h"
#include "common/text.h"
#include "common/win.h"
#include "common/yr_ini.h"

#include <ctime>

namespace {

constexpr const wchar_t* kNewsExperiments[] = {L"{F16BD015-A355-4c55-8AAE-09BDF5AA8DEE}",
                                               L"{EC6A4E8A-9419-41d8-BB39-404988FBB21F}"};
constexpr wchar_t kFunnelTable[] =
    L"velm_newstag_funnel:7300 returnstate:byte errorvalue:string minisite:byte newspop:byte isrequest:byte ver:byte";
constexpr int kAnswerShow = 1;

const wchar_t* AnswerValue(int type) { return type == news::kMiniSitePop ? L"req_minisite" : L"req_newspop"; }
const wchar_t* TimeValue(int type) { return type == news::kMiniSitePop ? L"req_minisite_time" : L"req_newspop_time"; }
const wchar_t* JobName(int type) { return type == news::kMiniSitePop ? L"minisite_pop" : L"news_pop"; }

bool ReadDword(const wchar_t* name, DWORD& value) {
    DWORD size = sizeof(value);
    return ::RegGetValueW(HKEY_CURRENT_USER, news::kNewsKey, name, RRF_RT_REG_DWORD, nullptr, &value, &size) ==
           ERROR_SUCCESS;
}

bool IsInteger(rz::LmJson::Handle value) {
    const rz::LmJson::ValueType type = value.GetType();
    return type == rz::LmJson::ValueType::Long || type == rz::LmJson::ValueType::LongLong;
}

void LogLine(const wchar_t* text, const std::wstring& value) {
    if (!rz::IsModuleLogEnabled()) return;
    rz::KModuleLog& log = rz::KModuleLog::Instance().Begin();
    log.WriteText(text);
    log.WriteText(value.c_str());
    log.End();
}

}  // namespace

int NewsCacheAnswer(uint32_t now, uint32_t storedTime, uint32_t storedAnswer) {
    if (storedTime > now || now - storedTime > kNewsCacheSeconds) return kNewsCacheExpired;
    return storedAnswer != 0 ? 1 : 0;
}

NewsServiceAnswer ParseNewsServiceAnswer(const std::wstring& body) {
    NewsServiceAnswer answer;
    rz::LmJson::Document document;
    if (!document.Parse(body) || document.GetType() != rz::LmJson::ValueType::Object) {
        answer.errorValue = L"resp:parse";
        return answer;
    }
    int code = -1;
    if (document.HasMember(L"resp_common")) {
        rz::LmJson::Handle common = document.GetMember(L"resp_common");
        if (common.HasMember(L"ret") && IsInteger(common.GetMember(L"ret")))
            code = int(common.GetMember(L"ret").AsInt64());
    }
    answer.errorValue = rz::Format(L"resp:%d", code);
    if (document.HasMember(L"material")) {
        rz::LmJson::Handle material = document.GetMember(L"material");
        if (material.HasMember(L"acc") && IsInteger(material.GetMember(L"acc")))
            answer.returnState = int(material.GetMember(L"acc").AsInt64());
    }
    return answer;
}

std::wstring NewsUserUrl(const std::wstring& baseUrl, int type, int tryNo, const std::wstring& uuid) {
    if (baseUrl.empty()) return {};
    std::wstring url = baseUrl;
    while (!url.empty() && url.back() == L'/') url.pop_back();
    return url + rz::Format(L"/api/material/get?job_id=%s_%d&uuid=%s", JobName(type), tryNo, uuid.c_str());
}

KNewsUserRequest::Sources KNewsUserRequest::Sources::Default() {
    Sources sources;
    sources.experiment = [](const wchar_t* id) { return GetExperiment(id); };
    const yr::WinUtils::YRIni services((rz::GetModuleDir(rz::GetCurrentModule()) + L"data\\services.ini").c_str());
    sources.baseUrl = services.ReadString(L"news_material", L"base_url", L"");
    sources.get = [](const std::wstring& url, std::string& body) { return rz::HttpGetViaUpdDll(url.c_str(), body); };
    sources.now = [] { return uint32_t(std::time(nullptr)); };
    return sources;
}

KNewsUserRequest::KNewsUserRequest(int type) : KNewsUserRequest(type, Sources::Default()) {}

KNewsUserRequest::KNewsUserRequest(int type, Sources sources) : m_type(type), m_sources(std::move(sources)) {}

bool KNewsUserRequest::Run(int& isRequest) {
    m_isRequest = kNewsNotAsked;
    m_errorValue.clear();
    m_returnState = kAnswerShow;
    // Without a service to ask, nothing is asked or reported, as outside the experiments.
    if (!InAnExperiment() || m_sources.baseUrl.empty()) {
        isRequest = m_isRequest;
        return false;
    }
    int cached = 0;
    if (ReadCache(cached)) {
        m_isRequest = kNewsFromCache;
        m_returnState = cached;
        LogLine(L"CacheNewsUser:nRequestType=", std::to_wstring(cached));
    } else if (AskService()) {
        m_isRequest = kNewsAnswered;
        WriteCache(m_returnState);
    } else {
        m_isRequest = kNewsRequestFailed;
        m_returnState = kAnswerShow;
        LogLine(L"RequestNewsUser:nRequestType=", std::to_wstring(m_type));
    }
    ReportFunnel();
    isRequest = m_isRequest;
    return m_returnState == 0;
}

bool KNewsUserRequest::InAnExperiment() const {
    if (!m_sources.experiment) return false;
    for (const wchar_t* id : kNewsExperiments) {
        if (m_sources.experiment(id) == felmarin::kGroupTakesPart) return true;
    }
    return false;
}

bool KNewsUserRequest::ReadCache(int& answer) const {
    DWORD stored = 0;
    DWORD storedTime = 0;
    if (!ReadDword(AnswerValue(m_type), stored) || !ReadDword(TimeValue(m_type), storedTime)) return false;
    const int value = NewsCacheAnswer(m_sources.now(), storedTime, stored);
    if (value == kNewsCacheExpired) return false;
    answer = value;
    return true;
}

void KNewsUserRequest::WriteCache(int answer) const {
    HKEY key = nullptr;
    if (::RegCreateKeyExW(HKEY_CURRENT_USER, news::kNewsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    const rz::UniqueKey owned(key);
    const DWORD value = DWORD(answer);
    const DWORD now = m_sources.now();
    // The time goes last, so that a failed write leaves no fresh time beside an old answer.
    if (::RegSetValueExW(key, AnswerValue(m_type), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                         sizeof(value)) == ERROR_SUCCESS) {
        ::RegSetValueExW(key, TimeValue(m_type), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&now), sizeof(now));
    }
}

bool KNewsUserRequest::AskService() {
    MachineReportIds ids;
    ReadMachineReportIds(ids);
    const std::wstring uuid = IsHexUid(ids.uid) ? ids.uid : L"";
    const std::wstring url = NewsUserUrl(m_sources.baseUrl, m_type, rz::GetHostProductTryNo(), uuid);
    LogLine(L"DoHttpRequest::Start", L"");
    std::string body;
    const int result = m_sources.get(url, body);
    if (result != 0) {
        m_errorValue = rz::Format(L"curl:%d", result);
        return false;
    }
    const std::wstring text = rz::CodePageToWide(body, CP_THREAD_ACP);
    LogLine(L"DoHttpRequest::End::", text);
    const NewsServiceAnswer answer = ParseNewsServiceAnswer(text);
    m_errorValue = answer.errorValue;
    m_returnState = answer.returnState;
    return true;
}

void KNewsUserRequest::ReportFunnel() const {
    KTelvoNoQarnFileWrap record;
    record.SetTable(kFunnelTable);
    telvo::ITypedRecord* r = record.Interface();
    if (!r) return;
    r->AddInt(L"returnstate", m_returnState);
    r->AddString(L"errorvalue", m_errorValue.c_str());
    r->AddInt(L"minisite", m_type == news::kMiniSitePop);
    r->AddInt(L"newspop", m_type == news::kNewsPop);
    r->AddInt(L"isrequest", m_isRequest);
    r->AddInt(L"ver", 1);
    r->Write(0);
}
