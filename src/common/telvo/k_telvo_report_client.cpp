#include "common/telvo/k_telvo_report_client.h"

#include "common/telvo/telvo_library.h"
#include "common/text.h"

#include <cstdarg>

KTelvoReportClient::KTelvoReportClient()
    : m_module(LocateTelvoDll()),
      m_interface(static_cast<telvo::ITextRecord*>(QueryTelvoInterface(m_module, telvo::kTextRecordName, false))) {}

KTelvoReportClient::~KTelvoReportClient() {
    if (m_interface) m_interface->Release();
}

int KTelvoReportClient::SetTable(const wchar_t* table) { return m_interface ? m_interface->SetTable(table) : 0; }

int KTelvoReportClient::SetData(const wchar_t* pairs) { return m_interface ? m_interface->SetData(pairs) : 0; }

int KTelvoReportClient::SetDataFormat(const wchar_t* pattern, ...) {
    if (!m_interface) return 0;
    va_list args;
    va_start(args, pattern);
    const std::wstring pairs = rz::FormatV(pattern, args);
    va_end(args);
    return m_interface->SetData(pairs.c_str());
}

int KTelvoReportClient::AddString(const wchar_t* name, const wchar_t* value) {
    return m_interface ? m_interface->AddString(name, value) : 0;
}

int KTelvoReportClient::AddInt(const wchar_t* name, int32_t value) {
    return m_interface ? m_interface->AddInt(name, value) : 0;
}

int KTelvoReportClient::Write() { return m_interface ? m_interface->Write(0) : 0; }
