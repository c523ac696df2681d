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

// Exports. "CreateInstance" (interface id, out interface) and "DllGetClassObject" (class id,
// interface id, out interface) both hand out a new request, with one reference, for the id of
// IFixHttpRequest.
using CreateInstanceFunction = HRESULT(__stdcall*)(const GUID* interfaceId, void** object);
using GetClassObjectFunction = HRESULT(__stdcall*)(const GUID* classId, const GUID* interfaceId, void** object);

}  // namespace suite::mendor
