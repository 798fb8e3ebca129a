"""Two scripted players of one match, keeping it whole the way the game does.

Each seat follows the rules of the game's match session (src/match/MatchSession.cpp):
messages numbered 1, 2, ... per sender and kept; a hello on every entry to
the room, saying how many of the other's messages this side has; the answer
to a hello is every kept message after that count; a number already had is
refused as a replay, one past a gap is refused and answered with a hello;
the room locked to the two players once both are in (the other made an
owner too), opened again when one leaves; a join refused while the old
connection is still in the room, or the room still locked, is retried after
the game's backoff (0.5, 1, 2, 4, 8, then 10 s). The bodies are the game's
messages (hello, deal, move, turn, pass) with their fields; the acknowledgement
of a move ("ack") is the load test's own, for the round trip it measures.

A player's table is a hash chain over the actions it applied, in order; every
move, turn and pass carries the sender's chain after it, which the receiver
compares with its own (the game compares its table hash the same way), and
the harness compares the two chains when the match ends.

Faults: a seat chosen to drop closes its socket abruptly (a TCP reset, no
end of stream, as a phone losing its network) at random moments of the
match, stays away a random short while, then reconnects as the game does.
A silent drop instead leaves the old socket open and unread (a device that
went to sleep, or a network that vanished without a reset): the server
still counts the old connection in the room.
"""
import asyncio
import hashlib
import json
import socket
import struct
import time
import xml.etree.ElementTree as ET

MUC = "http://jabber.org/protocol/muc"
MUC_USER = "http://jabber.org/protocol/muc#user"
MUC_OWNER = "http://jabber.org/protocol/muc#owner"
MUC_ADMIN = "http://jabber.org/protocol/muc#admin"
STANZAS = "urn:ietf:params:xml:ns:xmpp-stanzas"
DELAY = "urn:xmpp:delay"
PING = "urn:xmpp:ping"
SILENT_ANSWERS = {"item-not-found", "recipient-unavailable", "remote-server-timeout", "remote-server-not-found",
                  "not-acceptable", "gone"}
PILES_FROM = ["hand1", "waste1", "reserve1", "slotsExtra[2]"]
PILES_TO = ["slotsAces[4]", "slotsExtra[0]", "waste2"]
GENESIS = "0" * 16
FROZEN = []  # links of silent drops: open, never read or written again, until the level ends


def backoff(attempt):
    """Seconds before the n-th reconnection attempt, as the game waits."""
    return min(0.5 * (1 << min(attempt, 5)), 10.0)


def chained(chain, seat, seq, kind, detail):
    h = hashlib.sha256(f"{chain}|{seat}|{seq}|{kind}|{detail}".encode()).hexdigest()
    return h[:16]


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;").replace('"', "&quot;")


class Totals:
    """What one worker process counts, returned to the runner."""

    def __init__(self):
        self.rtts, self.delivery, self.recovered, self.away, self.logins = [], [], [], [], []
        self.stalled_states = []
        self.sent = 0
        self.counts = dict(started=0, completed=0, diverged=0, stalled=0, moves_lost=0, drops=0, rejoins=0,
                           refused_joins=0, resent=0, duplicates=0, gaps=0, failures=0, pings=0, removed=0,
                           kicked=0)

    def add(self, key, n=1):
        self.counts[key] += n


def make_link_class(slixmpp, domain):
    from slixmpp.xmlstream.handler import Callback
    from slixmpp.xmlstream.matcher import MatchXPath

    class Link(slixmpp.ClientXMPP):
        """One connection of a seat; a reconnection is a new link (a new anonymous address)."""

        def __init__(self, seat):
            super().__init__(domain, "")
            self.seat = seat
            self.gone = False
            self.config_id = None
            self.add_event_handler("session_start", lambda _: seat.on_connected(self))
            self.add_event_handler("disconnected", lambda _: self.down("closed"))
            self.add_event_handler("connection_failed", lambda _: self.down("failed"))
            for name, handler in (("presence", self.on_presence), ("message", self.on_message), ("iq", self.on_iq)):
                self.register_handler(Callback("duel " + name, MatchXPath("{jabber:client}%s" % name), handler))

        def down(self, why):
            if self.gone:
                return
            self.gone = True
            self.cancel_connection_attempt()
            self.seat.on_link_down(self, why)

        def kill(self):
            """The network goes: a reset, no end of stream, nothing more sent."""
            sock = self.transport.get_extra_info("socket") if self.transport else None
            if sock is not None:
                try:
                    sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                except OSError:
                    pass
            self.abort()
            if not self.transport:
                self.down("killed")

        def freeze(self):
            """The device sleeps: its socket stays open, nothing is read or sent."""
            self.gone = True
            self.cancel_connection_attempt()
            if self.transport:
                self.transport.pause_reading()
                FROZEN.append(self)

        def raw(self, text):
            if self.gone or not self.transport:
                return False
            try:
                self.send_raw(text)
                return True
            except Exception:  # the socket went between the check and the write
                return False

        def join(self, room, nick):
            self.raw(f"<presence to='{room}/{nick}'><x xmlns='{MUC}'><history maxstanzas='0'/></x></presence>")

        def leave(self, room, nick):
            self.raw(f"<presence to='{room}/{nick}' type='unavailable'/>")

        def configure(self, room, members_only, answer_wanted):
            self.config_id = "c%d" % id(self) if answer_wanted else None
            fields = [("FORM_TYPE", "http://jabber.org/protocol/muc#roomconfig"),
                      ("muc#roomconfig_membersonly", "1" if members_only else "0"),
                      ("muc#roomconfig_persistentroom", "0"), ("muc#roomconfig_publicroom", "0"),
                      ("muc#roomconfig_historylength", "0"), ("muc#roomconfig_whois", "moderators")]
            form = "".join(f"<field var='{k}'><value>{v}</value></field>" for k, v in fields)
            self.raw(f"<iq type='set' id='{self.config_id or 'r%d' % time.monotonic_ns()}' to='{room}'>"
                     f"<query xmlns='{MUC_OWNER}'><x xmlns='jabber:x:data' type='submit'>{form}</x></query></iq>")

        def make_owner(self, room, bare):
            self.raw(f"<iq type='set' id='o{time.monotonic_ns()}' to='{room}'><query xmlns='{MUC_ADMIN}'>"
                     f"<item jid='{xml_escape(bare)}' affiliation='owner'/></query></iq>")

        def ping(self, room, nick):
            self.ping_id = "p%d" % time.monotonic_ns()
            self.raw(f"<iq type='get' id='{self.ping_id}' to='{room}/{nick}'><ping xmlns='{PING}'/></iq>")

        def remove(self, room, nick):
            self.raw(f"<iq type='set' id='k{time.monotonic_ns()}' to='{room}'><query xmlns='{MUC_ADMIN}'>"
                     f"<item nick='{nick}' role='none'><reason>no answer</reason></item></query></iq>")

        def say(self, room, body):
            return self.raw(f"<message type='groupchat' to='{room}'><body>{xml_escape(body)}</body></message>")

        def on_iq(self, iq):
            x = iq.xml
            if self.gone:
                return
            if x.get("type") == "get" and x.find("{%s}ping" % PING) is not None:
                to = x.get("from", "")
                self.raw(f"<iq type='result' id='{xml_escape(x.get('id', ''))}'"
                         + (f" to='{xml_escape(to)}'/>" if to else "/>"))
                return
            if getattr(self, "ping_id", None) and x.get("id") == self.ping_id and x.get("type") in ("result", "error"):
                self.ping_id = None
                err = x.find("{jabber:client}error")
                conditions = [c.tag.split("}")[1] for c in err] if err is not None else []
                self.seat.on_ping_answer(x.get("from", ""), x.get("type"), conditions)
            if self.config_id and iq.xml.get("id") == self.config_id and iq.xml.get("type") in ("result", "error"):
                self.config_id = None
                self.seat.on_room_configured(iq.xml.get("type") == "result")

        def on_presence(self, pres):
            if self.gone:
                return
            x = pres.xml
            frm = x.get("from", "")
            bare, _, nick = frm.partition("/")
            if bare != self.seat.room:
                return
            kind = x.get("type", "")
            if kind == "error":
                err = x.find("{jabber:client}error")
                conditions = [c.tag.split("}")[1] for c in err] if err is not None else []
                return self.seat.on_join_refused(conditions[0] if conditions else "other")
            user = x.find("{%s}x" % MUC_USER)
            codes = {s.get("code") for s in user.findall("{%s}status" % MUC_USER)} if user is not None else set()
            if "110" in codes or nick == self.seat.seat:
                return self.seat.on_self_presence(kind == "unavailable", "201" in codes, bool(codes & {"307", "321"}))
            item = user.find("{%s}item" % MUC_USER) if user is not None else None
            real = item.get("jid", "") if item is not None else ""
            self.seat.on_occupant(nick, kind == "unavailable", real)

        def on_message(self, msg):
            x = msg.xml
            if self.gone or x.get("type") != "groupchat":
                return
            bare, _, nick = x.get("from", "").partition("/")
            if bare != self.seat.room or not nick or nick == self.seat.seat or x.find("{%s}delay" % DELAY) is not None:
                return
            body = x.find("{jabber:client}body")
            if body is not None and body.text:
                self.seat.on_room_message(nick, body.text)

    return Link


class Seat:
    """One player of a match: the game's session rules over a link that may drop."""

    def __init__(self, match, name, opts, rng, totals, link_class, port, host_addr):
        self.match, self.seat, self.opts, self.rng, self.totals = match, name, opts, rng, totals
        self.other = "guest" if name == "host" else "host"
        self.room = match.room
        self.link_class, self.port, self.host_addr = link_class, port, host_addr
        self.link = None
        self.in_room = False
        self.joining = False
        self.configuring = False
        self.peer_present = False
        self.peer_address = ""
        self.ever_joined = False
        self.attempts = 0
        self.reconnect_at = None
        self.away_until = 0.0
        self.dropped_at = None
        self.ended = False
        self.sent = []              # bodies by number - 1
        self.received = 0
        self.dealt = False
        self.chain = GENESIS
        self.moves_left = opts.moves
        self.peer_moves = 0
        self.turn_task = None
        self.drops_task = None
        self.dropper = opts.fault_share > 0 and rng.random() < opts.fault_share
        # The game's check of a quiet other seat (MatchSession's PeerCheck).
        self.heard_at = 0.0
        self.pinged_at = None
        self.ask_now = False
        self.peer_pings = "unknown"
        self.check_task = None

    # ---- the link --------------------------------------------------------
    def connect_now(self):
        self.reconnect_at = None
        if self.ended:
            return
        if self.check_task is None:
            self.check_task = asyncio.ensure_future(self.check_peer_often())
        self.link = self.link_class(self)
        self.link.started = time.monotonic()
        self.link.connect((self.host_addr, self.port), disable_starttls=True, force_starttls=False)

    def schedule_reconnect(self):
        if self.ended:
            return
        self.in_room = self.joining = self.configuring = False
        self.peer_present = False
        wait = max(backoff(self.attempts), self.away_until - time.monotonic())
        self.attempts += 1
        loop = asyncio.get_event_loop()
        self.reconnect_at = loop.call_later(wait, self.connect_now)

    def on_connected(self, link):
        if link is not self.link or self.ended:
            return
        if self.ever_joined:
            self.totals.add("rejoins")
            self.totals.logins.append(time.monotonic() - link.started)
        self.joining = True
        link.join(self.room, self.seat)

    def on_link_down(self, link, why):
        if link is not self.link:
            return
        self.link = None
        self.schedule_reconnect()

    def drop(self):
        """The fault: this seat's network goes for a while."""
        if self.ended or self.link is None or self.link.gone:
            return
        self.totals.add("drops")
        lo, hi = self.opts.outage
        self.away_until = time.monotonic() + self.rng.uniform(lo, hi)
        if self.dropped_at is None:
            self.dropped_at = time.monotonic()
        if self.opts.drop_kind == "silent":
            link, self.link = self.link, None
            link.freeze()
            self.schedule_reconnect()
        else:
            self.link.kill()

    async def drop_at_random(self):
        while not self.ended:
            await asyncio.sleep(self.rng.expovariate(1.0 / self.opts.drop_every))
            self.drop()

    def start_faults(self):
        if self.dropper and self.drops_task is None and not self.ended:
            self.drops_task = asyncio.ensure_future(self.drop_at_random())

    # ---- the room --------------------------------------------------------
    def on_self_presence(self, unavailable, created, kicked):
        if unavailable:
            self.in_room = self.joining = False
            if kicked and not self.ever_joined:
                self.end("kicked")
            elif kicked:  # taken for gone by the other: the seat is taken back
                self.totals.add("kicked")
                if self.link is not None:
                    link, self.link = self.link, None
                    link.gone = True
                    link.disconnect(wait=0)
                self.schedule_reconnect()
            return
        if not self.joining:
            return
        self.joining = False
        if created and not (self.seat == "host" or self.ever_joined):
            self.in_room = True
            self.link.leave(self.room, self.seat)
            return self.end("no such room")
        self.in_room = True
        if created:
            self.configuring = True
            self.link.configure(self.room, False, True)
            return
        self.on_joined()

    def on_room_configured(self, ok):
        if not self.configuring:
            return
        self.configuring = False
        if ok:
            return self.on_joined()
        self.link.leave(self.room, self.seat)
        self.in_room = False
        self.on_join_refused("configuration")

    # ---- the check of a quiet other seat ------------------------------------
    def heard(self):
        self.heard_at = time.monotonic()
        self.pinged_at = None

    def peer_arrived(self):
        self.heard()
        self.peer_pings = "unknown"
        self.ask_now = True

    def on_ping_answer(self, frm, kind, conditions):
        if frm != f"{self.room}/{self.other}" or not self.peer_present:
            return
        if kind == "error" and SILENT_ANSWERS.intersection(conditions):
            return
        self.peer_pings = "answered"
        self.heard()

    async def check_peer_often(self):
        while not self.ended:
            await asyncio.sleep(0.5)
            self.check_peer()

    def check_peer(self):
        if not (self.in_room and self.peer_present and self.link is not None and not self.link.gone):
            self.pinged_at = None
            return
        now = time.monotonic()
        if self.pinged_at is None:
            if not self.ask_now and now - self.heard_at < self.opts.ping_quiet:
                return
            self.ask_now = False
            self.pinged_at = now
            self.totals.add("pings")
            self.link.ping(self.room, self.other)
            return
        if now - self.pinged_at < self.opts.ping_within:
            return
        if self.peer_pings != "answered":
            self.peer_pings = "silent"
            return self.heard()
        self.totals.add("removed")
        self.link.remove(self.room, self.other)
        self.heard()

    def on_joined(self):
        if self.dropped_at is not None:
            self.totals.away.append(time.monotonic() - self.dropped_at)
            self.dropped_at = None
        self.ever_joined = True
        self.attempts = 0
        if self.peer_present:
            self.peer_arrived()
        if self.peer_present and self.peer_address:
            self.lock_room(self.peer_address)
        self.send_hello()
        self.match.on_seat_in_room(self)

    def on_join_refused(self, condition):
        self.joining = False
        self.totals.add("refused_joins")
        if not self.ever_joined and condition in ("item-not-found", "registration-required", "conflict"):
            return self.end("join refused: " + condition)
        # The old connection may still be in the room, or the room still
        # locked: the other side opens it once it sees the old one go.
        if self.link is not None:
            link, self.link = self.link, None
            link.gone = True
            link.disconnect(wait=0)
        self.schedule_reconnect()

    def on_occupant(self, nick, unavailable, real):
        if not (self.in_room or self.joining) or nick != self.other:
            return
        if unavailable:
            if self.peer_present:
                self.peer_present = False
                if self.in_room:
                    self.link.configure(self.room, False, False)
            return
        if self.peer_present:
            return
        self.peer_present = True
        self.peer_address = real
        self.peer_arrived()
        if not self.in_room:
            return  # found while entering: our hello follows the entry
        self.lock_room(real)
        self.send_hello()

    def lock_room(self, real):
        if real:
            self.link.make_owner(self.room, real.split("/")[0])
        self.link.configure(self.room, True, False)

    # ---- messages ----------------------------------------------------------
    def body(self, kind, **fields):
        return json.dumps({"v": 1, "t": kind, "from": self.seat, **fields}, separators=(",", ":"))

    def transmit(self, body):
        if self.in_room and self.link is not None and self.link.say(self.room, body):
            self.totals.sent += 1

    def send(self, kind, **fields):
        seq = len(self.sent) + 1
        body = self.body(kind, s=seq, **fields)
        self.sent.append(body)
        self.match.sent_at[(self.seat, seq)] = time.perf_counter()
        self.transmit(body)
        return seq

    def send_hello(self):
        self.transmit(self.body("hello", name=self.seat, received=self.received, match=self.match.match_id))

    def on_room_message(self, nick, text):
        if not self.in_room or nick != self.other:
            return
        self.heard()
        try:
            m = json.loads(text)
        except ValueError:
            return self.totals.add("failures")
        kind = m.get("t")
        if m.get("from") != self.other:
            return self.totals.add("failures")
        if kind == "ack":  # read after the end too: the last move's comes then
            t0 = self.match.sent_at.get((self.seat, m.get("on")))
            if t0 is not None and (self.seat, m.get("on")) not in self.match.resent:
                self.totals.rtts.append(time.perf_counter() - t0)
            return
        if self.ended:
            return
        if kind == "hello":
            return self.on_hello(m)
        self.on_sequenced(m, kind)

    def on_hello(self, m):
        if m.get("received", 0) > len(self.sent):
            return self.diverge("the other holds messages this one never sent")
        self.replay_after(m.get("received", 0))
        if self.seat == "host" and not self.dealt:
            self.dealt = True
            self.send("deal", seed=self.rng.randrange(1 << 53), rules=1, match=self.match.match_id)
            self.start_turn()

    def replay_after(self, received):
        for seq in range(received + 1, len(self.sent) + 1):
            self.match.resent.add((self.seat, seq))
            self.totals.add("resent")
            self.transmit(self.sent[seq - 1])

    def on_sequenced(self, m, kind):
        seq = m.get("s", 0)
        expected = self.received + 1
        if seq < expected:
            return self.totals.add("duplicates")
        if seq > expected:
            self.totals.add("gaps")
            return self.send_hello()  # the other sends again what followed what we have
        self.received = seq
        if kind == "deal":
            self.dealt = True
            return
        detail = json.dumps(m.get("card")) + m.get("from_pile", "") + m.get("to_pile", "")
        self.chain = chained(self.chain, self.other, seq, kind, detail)
        if m.get("table") != self.chain:
            return self.diverge(f"after the other's {kind} {seq} the tables differ")
        if kind == "move":
            self.peer_moves += 1
            delay = time.perf_counter() - self.match.sent_at[(self.other, seq)]
            (self.totals.recovered if (self.other, seq) in self.match.resent else self.totals.delivery).append(delay)
            self.transmit(self.body("ack", on=seq))
        elif kind in ("turn", "pass"):
            self.start_turn()
        self.match.check()

    # ---- play --------------------------------------------------------------
    def act(self, kind, card=None, source="", destination=""):
        seq = len(self.sent) + 1
        detail = json.dumps(card) + source + destination
        self.chain = chained(self.chain, self.seat, seq, kind, detail)
        fields = {"table": self.chain}
        if kind == "move":
            fields = {"card": card, "from_pile": source, "to_pile": destination, "table": self.chain}
        self.send(kind, **fields)

    def start_turn(self):
        if self.ended:
            return
        if self.moves_left == 0:
            if self.peer_moves < self.opts.moves:
                self.act("pass")
            self.match.check()
            return
        self.turn_task = asyncio.ensure_future(self.play_turn())

    async def play_turn(self):
        rng = self.rng
        for _ in range(min(self.moves_left, rng.randint(1, self.opts.turn_moves))):
            await asyncio.sleep(self.opts.think * rng.uniform(0.8, 1.2))
            if self.ended:
                return
            card = {"o": rng.randint(1, 2), "s": rng.randint(0, 3), "v": rng.randint(0, 12)}
            self.act("move", card, rng.choice(PILES_FROM), rng.choice(PILES_TO))
            self.moves_left -= 1
        self.act("turn")
        self.turn_task = None
        self.match.check()

    def diverge(self, why):
        self.match.diverged(why)

    def end(self, why):
        if self.ended:
            return
        self.ended = True
        for task in (self.turn_task, self.drops_task, self.check_task):
            if task is not None:
                task.cancel()
        if self.reconnect_at is not None:
            self.reconnect_at.cancel()
        if why != "completed":
            self.match.failed(why)

    def close(self):
        if self.link is not None and not self.link.gone:
            self.link.gone = True
            self.link.disconnect(wait=0)


class Match:
    """The two seats of one duel, and what the harness checks about them."""

    def __init__(self, room, match_id, opts, rng, totals, link_class, port, host_addr):
        self.room, self.match_id, self.totals = room, match_id, totals
        self.sent_at, self.resent = {}, set()
        self.host = Seat(self, "host", opts, rng, totals, link_class, port, host_addr)
        self.guest = Seat(self, "guest", opts, rng, totals, link_class, port, host_addr)
        self.finished = asyncio.get_event_loop().create_future()
        self.opts = opts

    def start(self):
        self.totals.add("started")
        self.host.connect_now()

    def on_seat_in_room(self, seat):
        # The host has the room: it tells the code, the guest comes.
        if seat is self.host and self.guest.link is None and not self.guest.ever_joined and not self.guest.ended:
            self.guest.connect_now()
        if self.host.ever_joined and self.guest.ever_joined:
            self.host.start_faults()
            self.guest.start_faults()

    def check(self):
        h, g = self.host, self.guest
        if self.finished.done() or h.moves_left or g.moves_left or h.turn_task or g.turn_task:
            return
        if h.received != len(g.sent) or g.received != len(h.sent):
            return
        if h.chain != g.chain:
            return self.diverged("the final tables differ")
        self.finish("completed")

    def diverged(self, why):
        if not self.finished.done():
            self.totals.add("diverged")
            self.finish("diverged")

    def failed(self, why):
        if not self.finished.done():
            self.totals.add("failures")
            self.finish(why)

    def finish(self, outcome):
        if self.finished.done():
            return
        if outcome == "completed":
            self.totals.add("completed")
        self.finished.set_result(outcome)
        for seat in (self.host, self.guest):
            seat.end("completed")
            # The last move's acknowledgement is still on its way.
            asyncio.get_event_loop().call_later(1.0, seat.close)

    def stall(self):
        """The deadline came first: what each side sent that the other never applied."""
        self.totals.add("stalled")
        if len(self.totals.stalled_states) < 5:
            self.totals.stalled_states.append({
                s.seat: {"in_room": s.in_room, "linked": s.link is not None, "peer": s.peer_present,
                         "moves_left": s.moves_left, "sent": len(s.sent), "received": s.received,
                         "attempts": s.attempts, "turn": s.turn_task is not None}
                for s in (self.host, self.guest)})
        for seat, peer in ((self.host, self.guest), (self.guest, self.host)):
            moves_sent = self.opts.moves - seat.moves_left
            self.totals.add("moves_lost", max(0, moves_sent - peer.peer_moves))
        self.finish("stalled")


def close_frozen():
    while FROZEN:
        link = FROZEN.pop()
        if link.transport:
            link.transport.abort()
