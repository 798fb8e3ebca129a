// XMPP over WebSocket for the match between devices (emcc --pre-js), on
// strophe.js (bundled ahead of this file with --extern-pre-js). The C++ side
// (engine/match/WebSocketMatchTransport) owns the rules of the room; this half
// only logs in, sends the stanzas it is asked for, and turns what arrives into
// plain records that wait in a queue until the next frame takes them.
(function () {
  var links = {};
  var nextLink = 1;
  var MUC = 'http://jabber.org/protocol/muc';
  var MUC_USER = MUC + '#user';
  var MUC_OWNER = MUC + '#owner';
  var MUC_ADMIN = MUC + '#admin';
  var PING = 'urn:xmpp:ping';
  var STANZAS = 'urn:ietf:params:xml:ns:xmpp-stanzas';

  // strophe.js puts Strophe, $pres, $msg and $iq on the page's global object.
  function lib() {
    var g = typeof globalThis !== 'undefined' ? globalThis : window;
    if (!g.Strophe || !g.Strophe.Connection) return null;
    return { Strophe: g.Strophe, $pres: g.$pres, $msg: g.$msg, $iq: g.$iq };
  }

  function childrenNamed(el, name, ns) {
    var out = [];
    for (var c = el.firstElementChild; c; c = c.nextElementSibling) {
      if (c.localName === name && (!ns || c.namespaceURI === ns || c.getAttribute('xmlns') === ns)) out.push(c);
    }
    return out;
  }

  function presenceRecord(st) {
    var r = { kind: 'presence', from: st.getAttribute('from') || '', type: st.getAttribute('type') || '',
              status: [], jid: '', errors: [] };
    var x = childrenNamed(st, 'x', MUC_USER)[0];
    if (x) {
      childrenNamed(x, 'status').forEach(function (s) { r.status.push(s.getAttribute('code') || ''); });
      var item = childrenNamed(x, 'item')[0];
      if (item) r.jid = item.getAttribute('jid') || '';
    }
    var error = childrenNamed(st, 'error')[0];
    if (error) {
      for (var c = error.firstElementChild; c; c = c.nextElementSibling) r.errors.push(c.localName);
    }
    return r;
  }

  // The answer to a ping: the error's conditions say whether it came from
  // the occupant's device or from a server that found nobody there.
  function pongRecord(st) {
    var r = { kind: 'pong', from: st.getAttribute('from') || '', type: st.getAttribute('type') || '', errors: [] };
    var error = childrenNamed(st, 'error')[0];
    if (error) {
      for (var c = error.firstElementChild; c; c = c.nextElementSibling) r.errors.push(c.localName);
    }
    return r;
  }

  // Answered at once, between frames: a device whose game is slow to draw
  // is still there. Any other question is answered as not offered.
  function answerIq(S, conn, st) {
    var to = st.getAttribute('from');
    var id = st.getAttribute('id');
    var attrs = { type: childrenNamed(st, 'ping', PING).length > 0 ? 'result' : 'error', id: id };
    if (to) attrs.to = to;
    var answer = S.$iq(attrs);
    if (attrs.type === 'error') answer.c('error', { type: 'cancel' }).c('service-unavailable', { xmlns: STANZAS });
    conn.send(answer);
    return true;
  }

  function messageRecord(st) {
    var body = childrenNamed(st, 'body')[0];
    return { kind: 'message', from: st.getAttribute('from') || '', type: st.getAttribute('type') || '',
             delayed: childrenNamed(st, 'delay', 'urn:xmpp:delay').length > 0,
             hasBody: !!body, body: body ? body.textContent : '' };
  }

  var api = {
    // A new link; its records queue up until take().
    open: function () {
      var id = nextLink++;
      links[id] = { conn: null, queue: [], up: false };
      return id;
    },
    close: function (id) {
      var l = links[id];
      if (!l) return;
      l.closing = true;
      if (l.conn) { try { l.conn.reset(); } catch (e) {} }
      delete links[id];
    },
    connect: function (id, url, domain) {
      var l = links[id];
      var S = lib();
      if (!S) { l.queue.push({ kind: 'down', reason: 'the XMPP library is missing from the page' }); return; }
      var conn = new S.Strophe.Connection(url);
      l.conn = conn;
      l.up = false;
      var ended = false;
      var failure = '';
      conn.connect(domain, null, function (status, condition) {
        if (links[id] !== l || l.conn !== conn) return;
        var St = S.Strophe.Status;
        if (status === St.CONNECTED) {
          l.up = true;
          conn.addHandler(function (st) { l.queue.push(presenceRecord(st)); return true; }, null, 'presence');
          conn.addHandler(function (st) { l.queue.push(messageRecord(st)); return true; }, null, 'message');
          conn.addHandler(function (st) { return answerIq(S, conn, st); }, null, 'iq', 'get');
          l.queue.push({ kind: 'up' });
        } else if (status === St.CONNFAIL || status === St.AUTHFAIL || status === St.ERROR) {
          failure = condition || (status === St.AUTHFAIL ? 'the server refused the anonymous login' : 'connection failed');
        } else if (status === St.DISCONNECTED && !ended) {
          ended = true;
          l.up = false;
          l.queue.push({ kind: 'down', reason: failure || 'connection closed' });
        }
      });
    },
    disconnect: function (id) {
      var l = links[id];
      if (l && l.conn) l.conn.disconnect('leaving');
    },
    // Presence to a room occupant; type '' enters (with no history asked for).
    presence: function (id, to, type) {
      var l = links[id];
      var S = lib();
      if (!l || !l.up) return;
      var p = S.$pres({ to: to });
      if (type) p = S.$pres({ to: to, type: type });
      else p.c('x', { xmlns: MUC }).c('history', { maxstanzas: '0' });
      l.conn.send(p);
    },
    // The room's configuration form; answers as a record {kind:'configured', ok}.
    configure: function (id, to, membersOnly, tellAnswer) {
      var l = links[id];
      var S = lib();
      if (!l || !l.up) return;
      var iq = S.$iq({ type: 'set', to: to }).c('query', { xmlns: MUC_OWNER })
        .c('x', { xmlns: 'jabber:x:data', type: 'submit' });
      var fields = [['FORM_TYPE', 'http://jabber.org/protocol/muc#roomconfig'],
                    ['muc#roomconfig_membersonly', membersOnly ? '1' : '0'],
                    ['muc#roomconfig_persistentroom', '0'], ['muc#roomconfig_publicroom', '0'],
                    ['muc#roomconfig_historylength', '0'], ['muc#roomconfig_whois', 'moderators']];
      fields.forEach(function (f) { iq.c('field', { 'var': f[0] }).c('value').t(f[1]).up().up(); });
      var answer = function (ok) { if (tellAnswer && links[id] === l) l.queue.push({ kind: 'configured', ok: ok }); };
      l.conn.sendIQ(iq, function () { answer(true); }, function () { answer(false); }, 15000);
    },
    admin: function (id, to, key, value, what, level, reason) {
      var l = links[id];
      var S = lib();
      if (!l || !l.up) return;
      var attrs = {};
      attrs[key] = value;
      attrs[what] = level;
      var iq = S.$iq({ type: 'set', to: to }).c('query', { xmlns: MUC_ADMIN }).c('item', attrs);
      if (reason) iq.c('reason').t(reason);
      l.conn.sendIQ(iq, null, null, 15000);
    },
    // A ping to a room occupant; the answer comes as {kind:'pong'}. No answer
    // is the game's to time: nothing is queued then.
    ping: function (id, to) {
      var l = links[id];
      var S = lib();
      if (!l || !l.up) return;
      var iq = S.$iq({ type: 'get', to: to }).c('ping', { xmlns: PING });
      var answer = function (st) { if (st && links[id] === l) l.queue.push(pongRecord(st)); };
      l.conn.sendIQ(iq, answer, answer, 60000);
    },
    message: function (id, to, body) {
      var l = links[id];
      var S = lib();
      if (!l || !l.up) return;
      l.conn.send(S.$msg({ to: to, type: 'groupchat' }).c('body').t(body));
    },
    // Everything since the last call, oldest first, as JSON.
    take: function (id) {
      var l = links[id];
      if (!l || l.queue.length === 0) return '';
      var out = JSON.stringify(l.queue);
      l.queue = [];
      return out;
    },
    // For tests: the socket closes under the game, as when a phone sleeps.
    dropSocket: function () {
      Object.keys(links).forEach(function (k) {
        var c = links[k].conn;
        var socket = c && c._proto && c._proto.socket;
        if (socket) socket.close();
      });
    }
  };
  Module['quandelXmpp'] = api;
  if (typeof window !== 'undefined') window.quandelXmpp = api;
})();
