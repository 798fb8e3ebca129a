/*
 * Lets the program call libstrophe without linking to it: open() loads the library at run time and
 * looks up the functions of one list, and a global function under each xmpp name used elsewhere
 * passes its call on through the pointer found. The pointers live in one static state shared by
 * the whole program. That state is filled only when every lookup has succeeded, so callers meet
 * either the complete library or none of it. A successful open() has to come before any xmpp call
 * that is meant to do real work.
 */
#include "engine/match/StropheLibrary.h"

#include "engine/SharedLibrary.h"

#include <memory>
#include <type_traits>

// The forwarding functions below take the names strophe.h declares; hidden,
// they never stand in for the real library's own functions.
#pragma GCC visibility push(hidden)
#include <strophe.h>
#pragma GCC visibility pop

namespace engine::strophe_library {

namespace {

// The one list of names behind both the pointer table and the lookup, so the two cannot drift
// apart. A name added here must be declared in strophe.h and exported by the library file, or
// open() fails.
#define STROPHE_FUNCTIONS(X)                                                                              \
    X(xmpp_initialize) X(xmpp_ctx_new) X(xmpp_ctx_free) X(xmpp_free) X(xmpp_run_once) X(xmpp_conn_new)  \
    X(xmpp_conn_release) X(xmpp_conn_set_jid) X(xmpp_conn_set_flags) X(xmpp_conn_set_certfail_handler)   \
    X(xmpp_conn_set_sockopt_callback) X(xmpp_sockopt_cb_keepalive) X(xmpp_connect_client)                 \
    X(xmpp_disconnect) X(xmpp_handler_add) X(xmpp_id_handler_add) X(xmpp_send) X(xmpp_tlscert_get_conn) \
    X(xmpp_stanza_new) X(xmpp_stanza_release) X(xmpp_stanza_add_child) X(xmpp_stanza_get_attribute)      \
    X(xmpp_stanza_get_children) X(xmpp_stanza_get_next) X(xmpp_stanza_get_name)                          \
    X(xmpp_stanza_get_child_by_name) X(xmpp_stanza_get_child_by_name_and_ns) X(xmpp_stanza_set_attribute) \
    X(xmpp_stanza_set_name) X(xmpp_stanza_set_ns) X(xmpp_stanza_set_text) X(xmpp_stanza_set_to)          \
    X(xmpp_stanza_set_type) X(xmpp_presence_new) X(xmpp_iq_new) X(xmpp_message_new)                      \
    X(xmpp_message_get_body) X(xmpp_message_set_body)

struct Functions {
// Taking the type from the header's declaration gives each pointer the exact signature, so a
// forwarded call with wrong arguments does not compile.
#define DECLARE_POINTER(name) decltype(&::name) name = nullptr;
    STROPHE_FUNCTIONS(DECLARE_POINTER)
#undef DECLARE_POINTER
};

// A set library is the sign that the functions may be called; while it is null the pointers mean
// nothing.
struct Opened {
    std::unique_ptr<SharedLibrary> library;
    Functions functions;
};

// Built on first use and kept until the program ends, so pointers into it stay valid between
// calls.
Opened& opened() {
    static Opened state;
    return state;
}

bool resolveAll(SharedLibrary& library, Functions& f) {
#define RESOLVE(name) library.resolve(#name, f.name) &&
    // Expands to resolve(a) && resolve(b) && ... && true; the last true closes the chain. The
    // first name that cannot be found ends the lookup, leaving the later pointers null, so a table
    // that failed here must not be used.
    return STROPHE_FUNCTIONS(RESOLVE) true;
#undef RESOLVE
}

// Null until open() has succeeded; the forwarding functions test this on each call.
const Functions* functions() {
    const Opened& state = opened();
    return state.library ? &state.functions : nullptr;
}

// What a forwarded call answers when the library is not open: a null
// pointer, or XMPP_EMEM, a failure, where a number is expected.
template <class Result>
Result notOpen() {
    // The choice is made at compile time, since nullptr and XMPP_EMEM do not both fit one result
    // type. For void neither branch applies and the function simply returns.
    if constexpr (std::is_pointer_v<Result>)
        return nullptr;
    else if constexpr (std::is_integral_v<Result>)
        return XMPP_EMEM;
}

}  // namespace

// Once a library is open, later calls return true at once, whatever file they name, and leave the
// error text alone. After a failure the shared state is untouched, so another file can be tried.
bool open(const std::string& file, std::string& error) {
    Opened& state = opened();
    if (state.library) return true;
    auto library = std::make_unique<SharedLibrary>(file);
    Functions f;
    if (!library->loaded() || !resolveAll(*library, f)) {
        error = library->error();
        return false;
    }
    // Runs once, through the local table, before the state is published: no forwarded call can
    // reach the library ahead of its initialization. That is why xmpp_initialize is in the list
    // but has no forwarding function.
    f.xmpp_initialize();
    state.library = std::move(library);
    state.functions = f;
    return true;
}

bool isOpen() { return opened().library != nullptr; }

}  // namespace engine::strophe_library

// The xmpp functions the transport calls. Before open() they report a
// failure rather than crash.
#define FORWARD(Result, name, parameters, arguments)                              \
    Result name parameters {                                                     \
        const auto* f = engine::strophe_library::functions();                    \
        if (!f) return engine::strophe_library::notOpen<Result>();               \
        return f->name arguments;                                                \
    }

// Each line needs its name in the list above, or f->name does not compile. Before open(),
// xmpp_conn_new gives nullptr, xmpp_conn_set_flags gives XMPP_EMEM and xmpp_send does nothing.
FORWARD(xmpp_conn_t*, xmpp_conn_new, (xmpp_ctx_t* ctx), (ctx))
FORWARD(int, xmpp_conn_release, (xmpp_conn_t* conn), (conn))
FORWARD(void, xmpp_conn_set_certfail_handler, (xmpp_conn_t* const conn, xmpp_certfail_handler hndl), (conn, hndl))
FORWARD(int, xmpp_conn_set_flags, (xmpp_conn_t* conn, long flags), (conn, flags))
FORWARD(void, xmpp_conn_set_jid, (xmpp_conn_t* conn, const char* jid), (conn, jid))
FORWARD(void, xmpp_conn_set_sockopt_callback, (xmpp_conn_t* conn, xmpp_sockopt_callback callback), (conn, callback))
FORWARD(int, xmpp_connect_client, (xmpp_conn_t* conn, const char* altdomain, unsigned short altport, xmpp_conn_handler callback, void* userdata),
        (conn, altdomain, altport, callback, userdata))
FORWARD(void, xmpp_ctx_free, (xmpp_ctx_t* ctx), (ctx))
FORWARD(xmpp_ctx_t*, xmpp_ctx_new, (const xmpp_mem_t* mem, const xmpp_log_t* log), (mem, log))
FORWARD(void, xmpp_disconnect, (xmpp_conn_t* conn), (conn))
FORWARD(void, xmpp_free, (const xmpp_ctx_t* ctx, void* p), (ctx, p))
FORWARD(void, xmpp_handler_add, (xmpp_conn_t* conn, xmpp_handler handler, const char* ns, const char* name, const char* type, void* userdata),
        (conn, handler, ns, name, type, userdata))
FORWARD(void, xmpp_id_handler_add, (xmpp_conn_t* conn, xmpp_handler handler, const char* id, void* userdata),
        (conn, handler, id, userdata))
FORWARD(xmpp_stanza_t*, xmpp_iq_new, (xmpp_ctx_t* ctx, const char* type, const char* id), (ctx, type, id))
FORWARD(char*, xmpp_message_get_body, (xmpp_stanza_t* msg), (msg))
FORWARD(xmpp_stanza_t*, xmpp_message_new, (xmpp_ctx_t* ctx, const char* type, const char* to, const char* id),
        (ctx, type, to, id))
FORWARD(int, xmpp_message_set_body, (xmpp_stanza_t* msg, const char* text), (msg, text))
FORWARD(xmpp_stanza_t*, xmpp_presence_new, (xmpp_ctx_t* ctx), (ctx))
FORWARD(void, xmpp_run_once, (xmpp_ctx_t* ctx, unsigned long timeout), (ctx, timeout))
FORWARD(void, xmpp_send, (xmpp_conn_t* conn, xmpp_stanza_t* stanza), (conn, stanza))
FORWARD(int, xmpp_sockopt_cb_keepalive, (xmpp_conn_t* conn, void* sock), (conn, sock))
FORWARD(int, xmpp_stanza_add_child, (xmpp_stanza_t* stanza, xmpp_stanza_t* child), (stanza, child))
FORWARD(const char*, xmpp_stanza_get_attribute, (xmpp_stanza_t* stanza, const char* name), (stanza, name))
FORWARD(xmpp_stanza_t*, xmpp_stanza_get_child_by_name, (xmpp_stanza_t* stanza, const char* name), (stanza, name))
FORWARD(xmpp_stanza_t*, xmpp_stanza_get_child_by_name_and_ns, (xmpp_stanza_t* stanza, const char* name, const char* ns),
        (stanza, name, ns))
FORWARD(xmpp_stanza_t*, xmpp_stanza_get_children, (xmpp_stanza_t* stanza), (stanza))
FORWARD(const char*, xmpp_stanza_get_name, (xmpp_stanza_t* stanza), (stanza))
FORWARD(xmpp_stanza_t*, xmpp_stanza_get_next, (xmpp_stanza_t* stanza), (stanza))
FORWARD(xmpp_stanza_t*, xmpp_stanza_new, (xmpp_ctx_t* ctx), (ctx))
FORWARD(int, xmpp_stanza_release, (xmpp_stanza_t* stanza), (stanza))
FORWARD(int, xmpp_stanza_set_attribute, (xmpp_stanza_t* stanza, const char* key, const char* value),
        (stanza, key, value))
FORWARD(int, xmpp_stanza_set_name, (xmpp_stanza_t* stanza, const char* name), (stanza, name))
FORWARD(int, xmpp_stanza_set_ns, (xmpp_stanza_t* stanza, const char* ns), (stanza, ns))
FORWARD(int, xmpp_stanza_set_text, (xmpp_stanza_t* stanza, const char* text), (stanza, text))
FORWARD(int, xmpp_stanza_set_to, (xmpp_stanza_t* stanza, const char* to), (stanza, to))
FORWARD(int, xmpp_stanza_set_type, (xmpp_stanza_t* stanza, const char* type), (stanza, type))
FORWARD(xmpp_conn_t*, xmpp_tlscert_get_conn, (const xmpp_tlscert_t* cert), (cert))
