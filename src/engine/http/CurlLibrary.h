#pragma once
// libcurl, opened at the first request instead of at start: its dependency
// chain (two TLS stacks, Kerberos, LDAP, SSH, RTMP...) is about two dozen
// libraries the first frame does not need. CurlLibrary.cpp also defines the
// curl functions the client calls and forwards them to the opened library,
// so the client is written against curl.h as usual; only the headers are
// used at build time. A curl function the client starts to call needs a
// forwarder there too: until it has one, the program does not link. The
// game has one thread of HTTP, so none of this is locked.
#include <string>

namespace engine::curl_library {

inline constexpr const char* kDefaultFile = "libcurl.so.4";

// Opens `file` (once; later calls only count) and runs curl_global_init.
// False, with `error` telling why, when it cannot be used. Every successful
// acquire is matched by a release.
bool acquire(const std::string& file, std::string& error);
// The last release runs curl_global_cleanup and closes the library, unless
// keepLoaded() was called.
void release();
// Keeps the library open until the process ends: for when curl may still
// run code of its own after its handles are gone (a resolver thread).
void keepLoaded();
bool isOpen();

}  // namespace engine::curl_library
