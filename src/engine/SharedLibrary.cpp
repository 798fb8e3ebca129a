#include "engine/SharedLibrary.h"

#ifndef __EMSCRIPTEN__

#include <dlfcn.h>

namespace engine {

namespace {

std::string lastError(const std::string& fallback) {
    const char* why = dlerror();
    return why ? why : fallback;
}

}  // namespace

SharedLibrary::SharedLibrary(const std::string& file) {
    // Local: the library's symbols serve only the pointers resolved here and
    // never stand in for another library's.
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) error_ = lastError("cannot open " + file);
}

SharedLibrary::~SharedLibrary() {
    if (handle_) dlclose(handle_);
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    dlerror();
    void* address = dlsym(handle_, name);
    if (!address) error_ = lastError(std::string("no symbol ") + name);
    return address;
}

}  // namespace engine

#endif  // __EMSCRIPTEN__
