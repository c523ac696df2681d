#include "common/mendor/upd_dll_requests.h"

#include "common/mendor/file_write_fix.h"
#include "common/mendor/interface_loader.h"
#include "common/mendor/velm_fix_proxy.h"
#include "common/mendor/write_mem_http_file_fix.h"
#include "common/module_path.h"
#include "common/product_config/dll_holder.h"
#include "common/product_config/util_library.h"

namespace rz {
namespace {

// The numbers that the suite's callers set at position 5 for each kind of download.
constexpr int kMemoryDownloadNumber = 10;
constexpr int kFileDownloadNumber = 0;
constexpr int kNoReason = -1;

// A failed send that gives no reason must still not read as success.
int FailureCode(suite::mendor::IFixHttpRequest& request) {
    const int code = request.ErrorCode();
    return code ? code : kNoReason;
}

// The two holders live until the process ends, with their library: freeing it at unload would
// happen under the loader lock.
KDllHolder& MemoryDownloads() {
    static KDllHolder* holder = new KDllHolder();
    return *holder;
}

KDllHolder& FileDownloads() {
    static KDllHolder* holder = new KDllHolder();
    return *holder;
}

RefPtr<suite::mendor::IFixHttpRequest> NewRequest(KDllHolder& holder) {
    suite::mendor::IFixHttpRequest* request = nullptr;
    holder.CreateInstance(&request);
    return RefPtr<suite::mendor::IFixHttpRequest>::Adopt(request);
}

}  // namespace

int HttpGetViaUpdDll(const wchar_t* url, std::string& target) {
    if (!url) return -1;
    auto request = NewRequest(MemoryDownloads());
    return HttpGetIntoMemory(request.get(), SdkTransferUrl(url).c_str(), target);
}

int HttpDownloadViaUpdDll(const wchar_t* url, const wchar_t* path) {
    if (!url) return 0;
    auto request = NewRequest(FileDownloads());
    return HttpGetIntoFile(request.get(), SdkTransferUrl(url).c_str(), path);
}

int HttpGetIntoMemory(suite::mendor::IFixHttpRequest* request, const wchar_t* url, std::string& target) {
    if (!request || !url) return -1;
    RefPtr<suite::mendor::IFixHttpWrite> sink(new KWriteMemHttpFileFix(target));
    request->SetMethod(L"Get");
    request->AddHeader(L"Content-Type: application/octet-stream");
    request->SetNumber(kMemoryDownloadNumber);
    request->SetWriter(sink.get());
    const int result = request->Send(url) ? 0 : FailureCode(*request);
    // The request is the caller's and may outlive `target`.
    request->SetWriter(nullptr);
    return result;
}

int HttpGetIntoFile(suite::mendor::IFixHttpRequest* request, const wchar_t* url, const wchar_t* path) {
    if (!request || !url) return 0;
    auto* file = new KFileWriteFix(path);
    RefPtr<suite::mendor::IFixHttpWrite> sink(file);
    request->SetNumber(kFileDownloadNumber);
    request->SetWriter(sink.get());
    const int sent = request->Send(url);
    request->SetWriter(nullptr);
    const bool written = file->Finish();
    return sent && written ? sent : 0;
}

int HttpPostViaUpdDll(const wchar_t* url, int /*ignored*/, mendor::HttpStreamBuffer& target) {
    KInterfaceLoader<suite::mendor::IFixHttpRequest> loader;
    if (!url || loader.Load((GetModuleDir(nullptr) + L"mendor.dll").c_str()) != 0) return -1;
    suite::mendor::IFixHttpRequest& request = *loader.get();
    RefPtr<suite::mendor::IFixHttpWrite> sink(new mendor::KHttpStreamWrite(target));
    RefPtr<suite::mendor::IFixProxy> proxy(new mendor::KVelmFixProxy());
    request.SetWriter(sink.get());
    request.SetProxy(proxy.get());
    request.SetMethod(L"post");
    request.SetBody(nullptr, 0, L"");
    return request.Send(url) ? 0 : FailureCode(request);
}

}  // namespace rz
