// The module's requests through the download library mendor.dll: GET into memory, GET into a
// file, and POST with the suite's update proxy.
#pragma once

#include "common/mendor/http_stream_write.h"
#include "suite/mendor.h"

#include <string>

namespace rz {

// GET of `url` into `target` over a request of the library: 0 on success, else the request's
// error code (never 0); -1 for a null address or request.
int HttpGetIntoMemory(suite::mendor::IFixHttpRequest* request, const wchar_t* url, std::string& target);
// GET of `url` into a new file at `path`: non-zero on success; 0 when the transfer failed, when
// the address or the request is missing, or when the file could not be opened or written.
int HttpGetIntoFile(suite::mendor::IFixHttpRequest* request, const wchar_t* url, const wchar_t* path);
// GET of `url`, translated by the product's address translation, into `target`, over a request of
// the process-wide library holder for memory downloads: as HttpGetIntoMemory.
int HttpGetViaUpdDll(const wchar_t* url, std::string& target);
// GET of `url`, translated likewise, into a new file at `path`, over the holder for file downloads:
// as HttpGetIntoFile, non-zero on success.
int HttpDownloadViaUpdDll(const wchar_t* url, const wchar_t* path);
// POST without a body, through the update proxy, over the copy of the library beside the host
// executable, loaded for this call. The answer lands in `target`. 0 on success, else the
// request's error code (never 0); -1 when there is no library or no request.
int HttpPostViaUpdDll(const wchar_t* url, int ignored, mendor::HttpStreamBuffer& target);

}  // namespace rz
