/*
 * Gathers columns in call order and replays them into one of two report writers. Int and Text
 * return the record itself, so calls chain, and the write methods leave the columns untouched.
 */
#include "glidepad/ball_record.h"

#include "common/telvo/k_telvo_no_qarn_file_wrap.h"
#include "common/telvo/k_telvo_report_client.h"
#include "common/telvo/report_values.h"

namespace rz {

BallRecord& BallRecord::Int(const wchar_t* column, int value) {
    // The column name is kept as a bare pointer, so it must live until the write, as a literal
    // does; text values are copied.
    m_columns.push_back({column, false, value, {}});
    return *this;
}

BallRecord& BallRecord::Text(const wchar_t* column, std::wstring_view value) {
    m_columns.push_back({column, true, 0, std::wstring(value)});
    return *this;
}

int BallRecord::WriteTyped(const wchar_t* description) const {
    KTelvoNoQarnFileWrap record;
    // No column is added unless the description was accepted and an interface came back.
    telvo::ITypedRecord* columns = record.SetTable(description) ? record.Interface() : nullptr;
    if (!columns) return 0;
    for (const Column& c : m_columns) {
        if (c.isText) {
            columns->AddString(c.name, c.text.c_str());
        } else {
            columns->AddInt(c.name, c.number);
        }
    }
    return columns->Write(0);
}

int BallRecord::WriteText(const wchar_t* table) const {
    // The values go in as one encoded text, so that a tip or skin name cannot add pairs.
    KReportValues values;
    for (const Column& c : m_columns) {
        if (c.isText) {
            values.Add(c.name, c.text);
        } else {
            values.Add(c.name, c.number);
        }
    }
    KTelvoReportClient client;
    client.SetTable(table);
    client.SetData(values);
    return client.Write();
}

}  // namespace rz
