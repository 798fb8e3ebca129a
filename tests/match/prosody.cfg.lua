-- The match server the tests start: Prosody on loopback only, anonymous
-- logins, one multi-user chat service for the match rooms. Run as the
-- current user with its own data folder; the test sets the environment:
--   QUANDEL_XMPP_PORT   client port (a free one)
--   QUANDEL_XMPP_DATA   data folder (the test's temporary folder)
-- and, for a server that offers TLS, QUANDEL_XMPP_CERT and QUANDEL_XMPP_KEY;
-- for the browser build's tests, QUANDEL_XMPP_HTTP_PORT opens XMPP over
-- WebSocket (at /xmpp-websocket) on that loopback port too.
-- A public server uses the same modules with TLS required for clients
-- (c2s_require_encryption = true) and a real certificate.

data_path = ENV_QUANDEL_XMPP_DATA
certificates = ENV_QUANDEL_XMPP_DATA
log = { { levels = { min = "warn" }, to = "console" } }

interfaces = { "127.0.0.1" }
c2s_ports = { tonumber(ENV_QUANDEL_XMPP_PORT) }
s2s_ports = { }
c2s_require_encryption = ENV_QUANDEL_XMPP_CERT ~= nil
s2s_require_encryption = false
local http_port = tonumber(ENV_QUANDEL_XMPP_HTTP_PORT)
http_ports = { http_port }
http_interfaces = { "127.0.0.1" }
https_ports = { }
-- The test page is served from another loopback port than the socket's.
cross_domain_websocket = true

-- posix would daemonise and refuses to run as root, which a CI machine is.
modules_disabled = { "s2s", "offline", "posix" }
limits = { c2s = { rate = "50kb/s", burst = "2s" } }

local modules = { "saslauth", "disco", "ping", "limits" }
if ENV_QUANDEL_XMPP_CERT then
  modules[#modules + 1] = "tls"
  ssl = { certificate = ENV_QUANDEL_XMPP_CERT, key = ENV_QUANDEL_XMPP_KEY }
end
if http_port then
  modules[#modules + 1] = "websocket"
end
modules_enabled = modules

VirtualHost "localhost"
  authentication = "anonymous"
  allow_anonymous_s2s = false

Component "rooms.localhost" "muc"
  restrict_room_creation = false
  muc_room_default_public = false
  muc_room_default_persistent = false
  muc_room_default_history_length = 0
  muc_room_locking = true
  muc_tombstones = false
