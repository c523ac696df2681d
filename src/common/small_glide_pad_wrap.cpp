#include "common/small_glide_pad_wrap.h"

#include "common/bundle.h"

std::wstring KSmallGlidePadWrap::GetVersion() {
    const wchar_t* version = m_ball ? m_ball->GetVersion() : nullptr;
    return version ? version : L"";
}

RECT KSmallGlidePadWrap::GetWindowRect() { return m_ball ? m_ball->GetWindowRect() : RECT{}; }

RECT KSmallGlidePadWrap::GetContentRect() { return m_ball ? m_ball->GetContentRect() : RECT{}; }

int KSmallGlidePadWrap::Navigate(rz::IBundle* in, rz::IBundle* out) {
    return m_ball ? m_ball->Navigate(in, out, nullptr) : 0;
}

void KSmallGlidePadWrap::ShowSpeedTab(int from) {
    rz::KBundle in;
    rz::KBundle out;
    in.PutInt(L"show", 1);
    in.PutString(L"#func#", L"show");
    in.PutInt(L"from", from);
    in.PutString(L"to", L"floatmain#speedtab");
    in.PutString(L"extparam", L"auto_opt");
    Navigate(&in, &out);
}
