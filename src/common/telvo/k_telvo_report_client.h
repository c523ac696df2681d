// Writes one text usage record: a table the library knows by name, and its values as one text of
// key=value pairs joined by "&".
//
//   KTelvoReportClient client;
//   client.SetTable(L"velm_createprocess_by_svc");
//   client.SetDataFormat(L"from=1&ver=0.3&errcode=%d", error);
//   client.Write();
//
// Values that hold outside text go in through KReportValues, never through a pattern's "%s".
// Without the library every step answers 0 and writes nothing.
#pragma once

#include "common/telvo/report_values.h"
#include "common/win.h"
#include "suite/telvo.h"

class KTelvoReportClient {
public:
    KTelvoReportClient();
    ~KTelvoReportClient();
    KTelvoReportClient(const KTelvoReportClient&) = delete;
    KTelvoReportClient& operator=(const KTelvoReportClient&) = delete;

    int SetTable(const wchar_t* table);
    int SetData(const wchar_t* pairs);
    int SetData(const KReportValues& values) { return SetData(values.Text().c_str()); }
    // Formats the values (wide printf pattern, "%s" wide) and sets them.
    int SetDataFormat(const wchar_t* pattern, ...);
    int AddString(const wchar_t* name, const wchar_t* value);
    int AddInt(const wchar_t* name, int32_t value);
    // The library's answer; 0 without one.
    int Write();

    [[nodiscard]] telvo::ITextRecord* Interface() const { return m_interface; }

private:
    HMODULE m_module = nullptr;
    telvo::ITextRecord* m_interface = nullptr;
};
