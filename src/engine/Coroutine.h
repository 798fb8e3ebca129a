#pragma once
// The one place that includes the coroutine header: the browser toolchain's
// libc++ only ships <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::co {
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::co
#else
#include <experimental/coroutine>
namespace engine::co {
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::co
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
}  // namespace std
#endif
