#pragma once
// The host's own implementations of the std-level platform services, chosen at build time: the
// Linux layer (a Wine prefix's registry, libcurl) or the Windows layer (Win32 registry, WinHTTP).
// Front ends name these, never a host's class.
#include "platform/host/host_files.h"
#include "platform/host/system_time.h"

#ifdef _WIN32
#include "platform/win/win_http.h"
#include "platform/win/win_keys.h"
#include "platform/win/win_registry.h"
#else
#include "platform/curl/curl_http.h"
#include "platform/host/wine_registry.h"
#endif

namespace fw::platform {

#ifdef _WIN32
using NativeHttpClient = WinHttpClient;
using NativeRegistry = WinRegistry;
#else
using NativeHttpClient = CurlHttpClient;
using NativeRegistry = WineRegistry;
#endif
using NativeFiles = HostFiles;

}  // namespace fw::platform
