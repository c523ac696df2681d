// The download library mendor.dll: HTTP requests and downloads with the suite's proxy settings.
// The library makes the request; the caller hands it a response sink and, optionally, a proxy.
// Every interface is COM-style, with the operations in this order; the last slot of the objects
// the caller implements takes the place of a deleting destructor.
#pragma once

#include "common/win.h"

#include <unknwn.h>

namespace suite::mendor {

// Receives the response body as the library reads it.
struct IFixHttpWrite : IUnknown {
    static constexpr GUID kId = {0xCEDB680A, 0x7836, 0x486A, {0xBE, 0x81, 0x3E, 0x6C, 0x93, 0x24, 0xF2, 0xAA}};
    virtual long STDMETHODCALLTYPE Write(const void* data, unsigned long length) = 0;  // 0
    virtual const void* STDMETHODCALLTYPE Data() = 0;
    virtual unsigned long STDMETHODCALLTYPE Size() = 0;
    virtual void STDMETHODCALLTYPE Destroy() = 0;
};

struct IFixServer : IUnknown {
    static constexpr GUID kId = {0xC3651B21, 0xCCA9, 0x4C72, {0xB2, 0x5B, 0xBA, 0xCA, 0xC6, 0xAD, 0x4C, 0xC0}};
    // kProxyHttp, kProxySocks or kProxyNone.
    virtual int STDMETHODCALLTYPE Type() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE Host() = 0;
    virtual unsigned short STDMETHODCALLTYPE Port() = 0;
    virtual void STDMETHODCALLTYPE Destroy() = 0;
};
inline constexpr int kProxyNone = 0;
inline constexpr int kProxyHttp = 1;
inline constexpr int kProxySocks = 2;

struct IFixAuth : IUnknown {
    static constexpr GUID kId = {0x69B64AFA, 0x2691, 0x4B05, {0x9B, 0x5C, 0x67, 0x2A, 0xEF, 0x7C, 0xC9, 0x84}};
    virtual const wchar_t* STDMETHODCALLTYPE UserName() = 0;
    virtual const wchar_t* STDMETHODCALLTYPE Password() = 0;
    virtual long STDMETHODCALLTYPE Reserved() = 0;  // 0
    virtual void STDMETHODCALLTYPE Destroy() = 0;
};

// The proxy to use; each getter hands out a reference, E_NOINTERFACE when there is none.
struct IFixProxy : IUnknown {
    static constexpr GUID kId = {0x962292D6, 0xEAC7, 0x4129, {0x95, 0x79, 0xCD, 0x74, 0xCF, 0x59, 0x60, 0xB2}};
    virtual HRESULT STDMETHODCALLTYPE GetServer(IFixServer** server) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetAuth(IFixAuth** auth) = 0;
    virtual void STDMETHODCALLTYPE Destroy() = 0;
};

// One request of the library. Send is synchronous and answers non-zero on success; after a
// failure ErrorCode tells why, never 0.
struct IFixHttpRequest : IUnknown {
    static constexpr GUID kId = {0xADE6D39F, 0x74DC, 0x4547, {0xBC, 0x38, 0x48, 0xB1, 0xE8, 0x77, 0x3F, 0xC8}};
    virtual void STDMETHODCALLTYPE Reserved3() = 0;
    // Any case; GET when none is set.
    virtual HRESULT STDMETHODCALLTYPE SetMethod(const wchar_t* method) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetNumber(int number) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetBody(const void* data, unsigned long length, const wchar_t* contentType) = 0;
    // One "Name: value" line.
    virtual HRESULT STDMETHODCALLTYPE AddHeader(const wchar_t* line) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetProxy(IFixProxy* proxy) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetWriter(IFixHttpWrite* writer) = 0;
    virtual void STDMETHODCALLTYPE Reserved10() = 0;
    virtual int STDMETHODCALLTYPE Send(const wchar_t* url) = 0;
    virtual int STDMETHODCALLTYPE ErrorCode() = 0;
};

// The progress sink that a caller hands to a download channel. The library calls it from the
// downloading thread with the share done, 0 to 100; an answer other than 0 asks it to stop.
struct IKChannelProcess {
    virtual int STDMETHODCALLTYPE OnProgress(int value) = 0;
};

// A download channel: fetches one named file of a product index into a target path. The file
// appears at the target only when it arrived whole, so a failed or cancelled download leaves
// nothing there. Asked for through "DllGetClassObject" with the class id IID_IUnknown.
struct IKChannel : IUnknown {
    static constexpr GUID kId = {0x201C1D86, 0xE512, 0x4F3C, {0x88, 0x07, 0x01, 0xCD, 0x1B, 0xF2, 0x04, 0x59}};
    // Binds the channel to `indexName` and the progress sink, which must outlive the channel's
    // use; 0 when accepted.
    virtual int STDMETHODCALLTYPE QueryChannel(const wchar_t* indexName, IKChannelProcess* process) = 0;
    // 0 when a download can be made.
    virtual int STDMETHODCALLTYPE Prepare() = 0;
    // Synchronous; 0 when `fileName` was written whole to `targetPath`.
    virtual int STDMETHODCALLTYPE Download(const wchar_t* fileName, const wchar_t* targetPath) = 0;
    // From any thread: a running Download stops soon and fails.
    virtual int STDMETHODCALLTYPE Cancel() = 0;
};

// Exports. "CreateInstance" (interface id, out interface) and "DllGetClassObject" (class id,
// interface id, out interface) both hand out a new request, with one reference, for the id of
// IFixHttpRequest; "DllGetClassObject" with the class id IID_IUnknown and the id of IKChannel
// hands out a new channel.
using CreateInstanceFunction = HRESULT(__stdcall*)(const GUID* interfaceId, void** object);
using GetClassObjectFunction = HRESULT(__stdcall*)(const GUID* classId, const GUID* interfaceId, void** object);

}  // namespace suite::mendor
