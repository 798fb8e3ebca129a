/*
 * Loads libcurl at run time and passes curl calls on to it. acquire() opens the library, looks up
 * its functions and counts users; the release() that brings the count to zero cleans up and closes
 * it, unless keepLoaded() was called. The global curl functions at the end ask for the shared
 * table on each call, so they follow the library's state and report failure or do nothing while it
 * is closed. The state is one unlocked object, so calls must come from one thread.
 */
#include "engine/http/CurlLibrary.h"

#include "engine/SharedLibrary.h"

#include <cstdarg>
#include <memory>

// The forwarding functions below take the names curl.h declares; without its
// type-checking macros they can be defined, and hidden they never stand in
// for the real library's own functions.
#define CURL_DISABLE_TYPECHECK
#pragma GCC visibility push(hidden)
#include <curl/curl.h>
#pragma GCC visibility pop

namespace engine::curl_library {

namespace {

// decltype takes each pointer's type from curl.h, so the forwarders' calls are checked against the
// header's signatures.
struct Functions {
    decltype(&::curl_global_init) globalInit = nullptr;
    decltype(&::curl_global_cleanup) globalCleanup = nullptr;
    decltype(&::curl_easy_init) easyInit = nullptr;
    decltype(&::curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&::curl_easy_setopt) easySetopt = nullptr;
    decltype(&::curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&::curl_easy_strerror) easyStrerror = nullptr;
    decltype(&::curl_multi_init) multiInit = nullptr;
    decltype(&::curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&::curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&::curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&::curl_multi_perform) multiPerform = nullptr;
    decltype(&::curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&::curl_multi_strerror) multiStrerror = nullptr;
};

// A null library means closed. users counts acquires not yet released, and can be 0 with the
// library still open once keep is set.
struct Opened {
    std::unique_ptr<SharedLibrary> library;
    Functions functions;
    int users = 0;
    bool keep = false;
};

Opened& opened() {
    static Opened state;
    return state;
}

// One missing name makes this false, and acquire() then refuses the library, so no forwarder meets
// a half-filled table.
bool resolveAll(SharedLibrary& library, Functions& f) {
    return library.resolve("curl_global_init", f.globalInit) &&
           library.resolve("curl_global_cleanup", f.globalCleanup) &&
           library.resolve("curl_easy_init", f.easyInit) && library.resolve("curl_easy_cleanup", f.easyCleanup) &&
           library.resolve("curl_easy_setopt", f.easySetopt) &&
           library.resolve("curl_easy_getinfo", f.easyGetinfo) &&
           library.resolve("curl_easy_strerror", f.easyStrerror) &&
           library.resolve("curl_multi_init", f.multiInit) && library.resolve("curl_multi_cleanup", f.multiCleanup) &&
           library.resolve("curl_multi_add_handle", f.multiAddHandle) &&
           library.resolve("curl_multi_remove_handle", f.multiRemoveHandle) &&
           library.resolve("curl_multi_perform", f.multiPerform) &&
           library.resolve("curl_multi_info_read", f.multiInfoRead) &&
           library.resolve("curl_multi_strerror", f.multiStrerror);
}

const Functions* functions() {
    const Opened& state = opened();
    return state.library ? &state.functions : nullptr;
}

}  // namespace

bool acquire(const std::string& file, std::string& error) {
    Opened& state = opened();
    // A library that is already open is shared, whatever file is asked for.
    if (state.library) {
        ++state.users;
        return true;
    }
    // Library and table stay local until every step has succeeded, so a failed attempt leaves the
    // shared state closed and a later one can start afresh.
    auto library = std::make_unique<SharedLibrary>(file);
    Functions f;
    if (!library->loaded() || !resolveAll(*library, f)) {
        error = library->error();
        return false;
    }
    // Called through f, since the forwarder of this name would still see a closed library and
    // return CURLE_FAILED_INIT.
    const CURLcode init = f.globalInit(CURL_GLOBAL_DEFAULT);
    if (init != CURLE_OK) {
        error = std::string("curl_global_init failed: ") + f.easyStrerror(init);
        return false;  // closing it is safe: nothing of curl runs yet
    }
    state.library = std::move(library);
    state.functions = f;
    state.users = 1;
    return true;
}

void release() {
    Opened& state = opened();
    // With two users the first release goes from 2 to 1 and returns, the second reaches 0 and
    // closes. A surplus release at 0 does nothing. With keep set the count still drops, and the
    // next acquire() raises it again without a second curl_global_init.
    if (state.users == 0 || --state.users > 0 || state.keep) return;
    // Cleanup is code inside the library, so it has to run before the library is let go.
    state.functions.globalCleanup();
    state.functions = {};
    state.library.reset();
}

void keepLoaded() { opened().keep = true; }

bool isOpen() { return opened().library != nullptr; }

}  // namespace engine::curl_library

// The curl functions the client calls. Outside an acquire they report a
// failure rather than crash.
using engine::curl_library::functions;

CURLcode curl_global_init(long flags) {
    auto* f = functions();
    return f ? f->globalInit(flags) : CURLE_FAILED_INIT;
}

void curl_global_cleanup() {
    if (auto* f = functions()) f->globalCleanup();
}

CURL* curl_easy_init() {
    auto* f = functions();
    return f ? f->easyInit() : nullptr;
}

void curl_easy_cleanup(CURL* handle) {
    if (auto* f = functions()) f->easyCleanup(handle);
}

// The option's number tells the type of its one argument, as curl.h lays
// the ranges out; each is read as that type and passed on.
CURLcode curl_easy_setopt(CURL* handle, CURLoption option, ...) {
    auto* f = functions();
    if (!f) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, option);
    // The ranges rise in number, so the first bound above the option decides: CURLOPT_URL, 10002,
    // lies between OBJECTPOINT (10000) and FUNCTIONPOINT (20000) and is read as a pointer. va_arg
    // must name the type that was passed, so number options need a long such as 1L, not an int.
    CURLcode result;
    if (option < CURLOPTTYPE_OBJECTPOINT)
        result = f->easySetopt(handle, option, va_arg(args, long));
    else if (option < CURLOPTTYPE_FUNCTIONPOINT)
        result = f->easySetopt(handle, option, va_arg(args, void*));
    else if (option < CURLOPTTYPE_OFF_T)
        result = f->easySetopt(handle, option, va_arg(args, void (*)()));
    else if (option < CURLOPTTYPE_BLOB)
        result = f->easySetopt(handle, option, va_arg(args, curl_off_t));
    else
        result = f->easySetopt(handle, option, va_arg(args, void*));  // struct curl_blob*
    va_end(args);
    return result;
}

// Every piece of information is written through a pointer.
CURLcode curl_easy_getinfo(CURL* handle, CURLINFO info, ...) {
    auto* f = functions();
    if (!f) return CURLE_FAILED_INIT;
    va_list args;
    va_start(args, info);
    void* out = va_arg(args, void*);
    va_end(args);
    return f->easyGetinfo(handle, info, out);
}

const char* curl_easy_strerror(CURLcode code) {
    auto* f = functions();
    return f ? f->easyStrerror(code) : "libcurl is not loaded";
}

CURLM* curl_multi_init() {
    auto* f = functions();
    return f ? f->multiInit() : nullptr;
}

CURLMcode curl_multi_cleanup(CURLM* multi) {
    auto* f = functions();
    return f ? f->multiCleanup(multi) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_add_handle(CURLM* multi, CURL* handle) {
    auto* f = functions();
    return f ? f->multiAddHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_remove_handle(CURLM* multi, CURL* handle) {
    auto* f = functions();
    return f ? f->multiRemoveHandle(multi, handle) : CURLM_BAD_HANDLE;
}

CURLMcode curl_multi_perform(CURLM* multi, int* running) {
    auto* f = functions();
    return f ? f->multiPerform(multi, running) : CURLM_BAD_HANDLE;
}

CURLMsg* curl_multi_info_read(CURLM* multi, int* queued) {
    auto* f = functions();
    // Null ends the caller's reading loop, and queued is set so that it holds a value on this path
    // too.
    if (!f) {
        *queued = 0;
        return nullptr;
    }
    return f->multiInfoRead(multi, queued);
}

const char* curl_multi_strerror(CURLMcode code) {
    auto* f = functions();
    return f ? f->multiStrerror(code) : "libcurl is not loaded";
}
