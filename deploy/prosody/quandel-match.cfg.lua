-- A public match server for Quandel's remote duel (Prosody 0.12, Debian 12).
--
-- Players log in anonymously (SASL ANONYMOUS: nothing about them is stored)
-- and meet in a two-player room of the MUC component. Change the three names
-- marked CHANGE, put the certificates where `certificates` says, and run it as
-- the prosody user (see deploy/README.md).

admins = { }
pidfile = "/run/prosody/prosody.pid"
log = { info = "/var/log/prosody/prosody.log", error = "/var/log/prosody/prosody.err" }

-- epoll scales to many thousands of idle connections with one core.
network_backend = "epoll"
-- Thousands of players connect at once after a release: a longer queue of
-- connections waiting for accept() than the default 128, so none is dropped
-- into the client's SYN retry back-off.
network_settings = { tcp_backlog = 4096 }
max_fds = 65536

-- TLS everywhere: the game refuses a plain connection except to loopback.
c2s_require_encryption = true
s2s_require_encryption = true
s2s_secure_auth = true
certificates = "/etc/prosody/certs"  -- CHANGE: fullchain.pem and privkey.pem for the host names below
ssl = { protocol = "tlsv1_2+" }

modules_enabled = {
  "disco"; "saslauth"; "tls"; "ping"; "limits"; "posix";
  "smacks";      -- stream resumption, for clients that ask for it (the game's do not)
  "websocket";   -- the browser build (XMPP over WebSocket, RFC 7395)
  "http";
}
modules_disabled = { "s2s"; "offline"; "register"; "roster"; "vcard"; "pep" }

-- Rate limits per connection (bytes a second with a burst), before the
-- server parses a stanza: a match sends a few hundred bytes a move.
limits = {
  c2s = { rate = "2kb/s"; burst = "8kb"; };
}
c2s_stanza_size_limit = 4096
c2s_close_timeout = 5

-- WebSocket on HTTPS only, for the browser build.
http_ports = { }
https_ports = { 5281 }
http_interfaces = { "*" }
consider_websocket_secure = true
cross_domain_websocket = { "https://play.example.org" }  -- CHANGE: where the browser build is served

-- Anonymous players: nothing kept after they leave.
VirtualHost "match.example.org"  -- CHANGE: the game's --match-server host
  authentication = "anonymous"
  allow_anonymous_s2s = false
  allow_anonymous_storage = false

-- Match rooms: private, not persistent, gone when both players leave. The
-- host makes the room members-only and locks it at two players; the server
-- caps rooms and keeps no history.
Component "rooms.match.example.org" "muc"  -- CHANGE with the host above
  restrict_room_creation = "local"
  muc_room_default_public = false
  muc_room_allow_public = false
  muc_room_default_persistent = false
  muc_room_allow_persistent = false
  muc_room_default_members_only = true
  muc_room_default_history_length = 0
  max_history_messages = 0
  muc_room_locking = true
  muc_room_lock_timeout = 300      -- an unconfigured room is gone after 5 minutes
  muc_tombstones = false
  -- A cap of its own also keeps every live room in memory: without it the
  -- room cache holds 100 and swaps live match rooms out to disk past that.
  muc_max_rooms = 50000
