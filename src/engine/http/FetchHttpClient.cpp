/*
 * Sends GET requests through the browser's fetch() in an Emscripten build. get() stores the
 * callback in C++ and starts a JavaScript request under the same id; when that ends, its id joins
 * the client's finished queue. poll() takes ids off that queue, copies the result into C++ memory
 * with take() and runs the callback, so callbacks run only inside poll(). A JavaScript entry lives
 * until it is taken or cancelled or its client is closed.
 */
#include "engine/http/FetchHttpClient.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

// The JavaScript half. Each client has a table of live requests and a queue
// of finished ones, in completion order. A request ends as a response
// (status, body) or as an error text; ids are C++ numbers, exact in a double.
EM_JS(int, fetchClientOpen, (), {
    var all = Module.quandelFetch || (Module.quandelFetch = { next: 1, clients: {} });
    var key = all.next++;
    all.clients[key] = { live: new Map(), finished: [] };
    return key;
});

// The cancelled mark comes before the abort, so finish() ignores the rejection that follows later
// and nothing is queued for a deleted client.
EM_JS(void, fetchClientClose, (int client), {
    var c = Module.quandelFetch.clients[client];
    c.live.forEach(function (request) { request.cancelled = true; request.controller.abort(); });
    delete Module.quandelFetch.clients[client];
});

EM_JS(void, fetchStart, (int client, double id, const char* address, double connectMs, double totalMs,
                         double maxBytes), {
    var c = Module.quandelFetch.clients[client];
    var url = UTF8ToString(address);
    var request = { controller: new AbortController(), status: 0, body: null, error: "", reason: "" };
    c.live.set(id, request);
    var finish = function (status, body, error) {
        // Only the first outcome counts, so an id is queued at most once.
        if (request.done || request.cancelled) return;
        request.done = true;
        clearTimeout(request.connectTimer);
        clearTimeout(request.totalTimer);
        request.status = status;
        request.body = body;
        request.error = error;
        c.finished.push(id);
    };
    var abortWith = function (reason) {
        // The first reason is kept because abort() makes fetch() reject with a general message;
        // fail() prefers this text.
        if (!request.reason) request.reason = reason;
        request.controller.abort();
    };
    request.connectTimer = setTimeout(function () { abortWith("no response within " + connectMs + " ms"); }, connectMs);
    request.totalTimer = setTimeout(function () { abortWith("not complete within " + totalMs + " ms"); }, totalMs);
    var tooLarge = "body larger than " + maxBytes + " bytes";
    // Reads the body chunk by chunk, so an oversized one is cut off early.
    var readAll = function (response) {
        // The headers have arrived, which ends the connect limit; the total limit runs on until
        // finish().
        clearTimeout(request.connectTimer);
        // A missing header gives null, and Number(null) is 0, so such a body passes here and is
        // measured by the chunk count below.
        var declared = Number(response.headers.get("Content-Length"));
        // Nothing is finished at this point: the later then() sees request.reason and calls
        // fail().
        if (declared > maxBytes) { abortWith(tooLarge); return; }
        // An empty array and not null, since a null body marks a failed request.
        if (!response.body) { finish(response.status, new Uint8Array(0), ""); return; }
        var reader = response.body.getReader();
        var chunks = [];
        var size = 0;
        var pump = function () {
            return reader.read().then(function (part) {
                if (part.done) {
                    var body = new Uint8Array(size);
                    var at = 0;
                    chunks.forEach(function (chunk) { body.set(chunk, at); at += chunk.length; });
                    finish(response.status, body, "");
                    return;
                }
                size += part.value.length;
                // With maxBytes 100, chunks of 60 and 50 make 110, so the second is dropped and
                // the download aborted.
                if (size > maxBytes) { abortWith(tooLarge); return reader.cancel(); }
                chunks.push(part.value);
                return pump();
            });
        };
        return pump();
    };
    var fail = function (e) {
        var what = request.reason || (e && e.message) || String(e);
        // fetch() names no cause for a refused cross-origin answer.
        if (!request.reason && e && e.name === "TypeError") what += " (network error, or the server does not allow this origin: CORS)";
        finish(0, null, what);
    };
    try {
        fetch(url, { signal: request.controller.signal, credentials: "omit", cache: "no-store", redirect: "follow" })
            .then(readAll)
            .then(function () { if (request.reason) fail(); })
            .catch(fail);
    } catch (e) {
        fail(e);  // an address fetch() refuses outright
    }
});

// An id that has finished but was not polled yet leaves the queue as well, since its entry is
// gone.
EM_JS(void, fetchCancel, (int client, double id), {
    var c = Module.quandelFetch.clients[client];
    var request = c.live.get(id);
    if (!request) return;
    request.cancelled = true;
    request.controller.abort();
    c.live.delete(id);
    var at = c.finished.indexOf(id);
    if (at >= 0) c.finished.splice(at, 1);
});

// 0 stands for an empty queue, so no request may have the id 0.
EM_JS(double, fetchNextFinished, (int client), {
    var c = Module.quandelFetch.clients[client];
    return c.finished.length ? c.finished.shift() : 0;
});

EM_JS(int, fetchStatus, (int client, double id), {
    return Module.quandelFetch.clients[client].live.get(id).status;
});

// -1 tells a failure from an empty body, whose size is 0.
EM_JS(double, fetchBodySize, (int client, double id), {
    var body = Module.quandelFetch.clients[client].live.get(id).body;
    return body ? body.length : -1;
});

EM_JS(void, fetchCopyBody, (int client, double id, char* out), {
    HEAPU8.set(Module.quandelFetch.clients[client].live.get(id).body, out);
});

EM_JS(int, fetchErrorSize, (int client, double id), {
    return lengthBytesUTF8(Module.quandelFetch.clients[client].live.get(id).error);
});

EM_JS(void, fetchCopyError, (int client, double id, char* out, int capacity), {
    stringToUTF8(Module.quandelFetch.clients[client].live.get(id).error, out, capacity);
});

EM_JS(void, fetchForget, (int client, double id), {
    Module.quandelFetch.clients[client].live.delete(id);
});

}  // namespace

FetchHttpClient::FetchHttpClient() : client_(fetchClientOpen()) {}

FetchHttpClient::~FetchHttpClient() { fetchClientClose(client_); }

uint64_t FetchHttpClient::get(const std::string& url, Callback done, HttpLimits limits) {
    const uint64_t id = nextId_++;
    // Stored before the start, because an address refused outright is queued within fetchStart()
    // itself; its callback still waits for poll().
    requests_.emplace(id, Request{url, std::move(done)});
    fetchStart(client_, double(id), url.c_str(), double(limits.connectTimeoutMs), double(limits.totalTimeoutMs),
               double(limits.maxBodyBytes));
    return id;
}

void FetchHttpClient::cancel(uint64_t id) {
    if (requests_.erase(id)) fetchCancel(client_, double(id));
}

// Works once per id, as the JavaScript entry is deleted at the end.
HttpResponse FetchHttpClient::take(uint64_t id) const {
    HttpResponse r;
    const double size = fetchBodySize(client_, double(id));
    if (size >= 0) {
        r.ok = true;
        r.status = fetchStatus(client_, double(id));
        r.body.resize(std::size_t(size));
        if (!r.body.empty()) fetchCopyBody(client_, double(id), r.body.data());
    } else {
        // fetchErrorSize() leaves out the closing zero that stringToUTF8() writes, hence the extra
        // byte.
        std::vector<char> text(std::size_t(fetchErrorSize(client_, double(id))) + 1);
        fetchCopyError(client_, double(id), text.data(), int(text.size()));
        r.error = text.data();
    }
    fetchForget(client_, double(id));
    return r;
}

void FetchHttpClient::poll() {
    std::weak_ptr<int> alive = alive_;
    for (double next; (next = fetchNextFinished(client_)) != 0;) {
        const uint64_t id = uint64_t(next);
        auto it = requests_.find(id);
        if (it == requests_.end()) {
            fetchForget(client_, next);
            continue;
        }
        // The request leaves the map before its callback runs, so the callback may start or cancel
        // requests without upsetting the iterator, and cancelling its own id does nothing.
        Request request = std::move(it->second);
        requests_.erase(it);
        HttpResponse response = take(id);
        if (!response.ok) logWarning("HTTP GET " + request.url + " failed: " + response.error);
        if (request.done) request.done(response);
        if (alive.expired()) return;  // the callback destroyed this client
    }
}

std::unique_ptr<HttpClient> makeFetchHttpClient() { return std::make_unique<FetchHttpClient>(); }

}  // namespace engine

#endif
