// The one way into the Windows headers. Everything in the module includes this instead of
// <windows.h>, so that every file sees the same macros (UNICODE, NOMINMAX, the W renames).
#pragma once

#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

// Winsock 2 must come before windows.h, which would otherwise pull in the old winsock.h.
#include <winsock2.h>

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <windows.h>

// `GetCurrentTime` is a 16-bit leftover that renames our own members to GetTickCount.
#undef GetCurrentTime
