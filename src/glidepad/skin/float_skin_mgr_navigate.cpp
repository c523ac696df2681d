// The named requests of INavigate and the download notices passed on to the observers.
#include "glidepad/skin/float_skin_mgr.h"

#include "common/bundle.h"

#include <string_view>

namespace {

void PutSkinInfo(rz::IBundle& bundle, const FloatSkinInfo& info) {
    bundle.PutString(L"name", info.name.c_str());
    bundle.PutString(L"id", info.id.c_str());
    bundle.PutInt(L"single", info.single);
    bundle.PutString(L"tiptext", info.tiptext.c_str());
}

void PutSkinList(rz::IBundle& out, const std::vector<FloatSkinInfo>& skins) {
    for (const auto& skin : skins) {
        rz::KBundle item;
        PutSkinInfo(item, skin);
        out.AddListItem(L"list", &item);
    }
}

std::wstring TextOf(rz::IBundle& bundle, const wchar_t* key) {
    const wchar_t* text = bundle.GetString(key, L"");
    return text ? text : L"";
}

}  // namespace

int KFloatSkinMgr::Navigate(rz::IBundle* in, rz::IBundle* out, void*) {
    if (!in || !out) return -1;
    const std::wstring func = TextOf(*in, L"#func#");
    if (func == L"AddObserver") {
        AddObserver(static_cast<IFloatSkin*>(in->GetPtr(L"obj")));
    } else if (func == L"RemoveObserver") {
        RemoveObserver(static_cast<IFloatSkin*>(in->GetPtr(L"obj")));
    } else if (func == L"GetSkinData") {
        const std::wstring stream = TextOf(*in, L"name");
        const bool delivered = GetSkinData(stream.c_str(), static_cast<ISkinDataSink*>(in->GetPtr(L"buf")));
        out->PutInt(L"ret", delivered ? 1 : 0);
    } else if (func == L"GetCurrentSkin") {
        FloatSkinInfo info;
        GetCurrentSkin(info);
        out->Clear();
        PutSkinInfo(*out, info);
    } else if (func == L"GetSkinList") {
        PutSkinList(*out, GetSkinList());
    } else if (func == L"GetDaySkinList") {
        PutSkinList(*out, GetDaySkinList());
    } else if (func == L"SetCurrentSkin") {
        SetCurrentSkin(TextOf(*in, L"name"));
    } else if (func == L"GetSkinConfig") {
        const std::wstring section = TextOf(*in, L"sec");
        const std::wstring key = TextOf(*in, L"key");
        out->PutString(L"ret", GetSkinConfig(section.c_str(), key.c_str()).c_str());
    } else if (func == L"GetDataFromSkin") {
        const std::wstring path = TextOf(*in, L"path");
        std::string bytes;
        const bool read = GetDataFromSkin(TextOf(*in, L"name"), path.c_str(), bytes);
        if (read) out->PutBinary(L"data", bytes.data(), static_cast<uint32_t>(bytes.size()));
        out->PutInt(L"ret", read ? 1 : 0);
    } else if (func == L"StartQueryProgress") {
        StartQueryProgress();
    } else if (func == L"StopQueryProgress") {
        StopQueryProgress();
    } else if (func == L"BacktrackSkin") {
        BacktrackSkin();
    }
    return 0;
}

void KFloatSkinMgr::OnBegin(const wchar_t* name) {
    ForEachObserver([&](IFloatSkin* observer) { observer->OnDownloadBegin(name); });
}

void KFloatSkinMgr::OnProgress(const wchar_t* name, int progress) {
    ForEachObserver([&](IFloatSkin* observer) { observer->OnDownloadProgress(name, progress); });
}

void KFloatSkinMgr::OnSuccess(const wchar_t* name) {
    std::lock_guard lock(m_observerLock);
    ForEachObserver([&](IFloatSkin* observer) { observer->OnDownloadSuccess(name); });
    AutoSkinItem entry;
    FindCurrentSkin(entry);
    OpenCurrentSkin();
    NotifySkinChanged(entry.name);
}

void KFloatSkinMgr::OnStop(const wchar_t* name) {
    ForEachObserver([&](IFloatSkin* observer) { observer->OnDownloadStop(name); });
}

void KFloatSkinMgr::OnFail(const wchar_t* name) {
    ForEachObserver([&](IFloatSkin* observer) { observer->OnDownloadFail(name); });
}
