// C++20 coroutines on toolchains whose standard library still ships them as
// <experimental/coroutine> (emscripten 3.1.6's libc++ 13): the names are
// aliased into std so code is written once against <coroutine>.
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#ifdef __clang__
// clang 14 resolves the aliases to their experimental originals and warns on
// every co_yield/co_await; the aliases are the intended use here.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::noop_coroutine_handle;
using std::experimental::noop_coroutine_promise;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
