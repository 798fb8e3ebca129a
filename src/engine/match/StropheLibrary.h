#pragma once
// libstrophe, opened at the first match connection instead of at start: it
// and the TLS library it brings are not needed before a player looks for a
// match. StropheLibrary.cpp also defines the xmpp functions the transport
// calls and forwards them to the opened library, so the transport is
// written against strophe.h as usual; only the header is used at build time.
// An xmpp function the transport starts to call needs a forwarder there too:
// until it has one, the program does not link. Once opened the library stays
// open: a match is likely to connect again.
#include <string>

namespace engine::strophe_library {

inline constexpr const char* kDefaultFile = "libstrophe.so.0";

// Opens `file` and runs xmpp_initialize, the first time; true once it is
// open. False, with `error` telling why, when it cannot be used.
bool open(const std::string& file, std::string& error);
bool isOpen();

}  // namespace engine::strophe_library
