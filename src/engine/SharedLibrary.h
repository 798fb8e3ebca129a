#pragma once
// A shared library opened at run time. Parts of the game that most runs never
// reach (HTTP, match messaging) open theirs when first needed, so the
// libraries they pull in stay out of start-up. Desktop only.
#include <string>

namespace engine {

class SharedLibrary {
public:
    // Opens `file` (a soname searched as the dynamic linker does, or a path);
    // loaded() tells whether it worked, error() why not.
    explicit SharedLibrary(const std::string& file);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string& error() const { return error_; }

    // Points `function` at the library's `name`; false (and error() set) when
    // the library has no such symbol.
    template <class Function>
    bool resolve(const char* name, Function*& function) {
        function = reinterpret_cast<Function*>(symbol(name));
        return function != nullptr;
    }

private:
    void* symbol(const char* name);

    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine
