#!/usr/bin/python3
"""Bounded load test of the match server: concurrent duels on a Prosody on loopback.

Starts its own Prosody (tools/loadtest/prosody.cfg.lua.in, a free loopback
port, a temporary data folder), then for each level of concurrent matches
connects two anonymous clients per match, puts each pair in a room of the
MUC component and has them play scripted moves: a player sends a move, the
opponent answers it at once with an acknowledgement (the round trip measured)
and sends its own move after a think time. Reports per level: matches,
messages a second, round-trip median and p99, the server's CPU and memory,
and failures. Traffic goes to 127.0.0.1 only; every run stops by itself
(a deadline per level and one for the whole run) and stops its server.

  tools/loadtest/match_load.py --levels 100,1000,5000 --moves 20 --think 3.0
"""
import argparse
import asyncio
import json
import multiprocessing as mp
import os
import random
import resource
import shutil
import signal
import socket
import statistics
import string
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
HOST = "127.0.0.1"  # never anything else: the load stays on this machine
DOMAIN = "localhost"
ROOMS = "rooms.localhost"


def free_port():
    with socket.socket() as s:
        s.bind((HOST, 0))
        return s.getsockname()[1]


def raise_fd_limit():
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    return hard


class Server:
    """A Prosody of our own, in the foreground, stopped with the run."""

    def __init__(self):
        self.data = tempfile.mkdtemp(prefix="quandel-load-")
        self.port = free_port()
        with open(os.path.join(HERE, "prosody.cfg.lua.in")) as f:
            cfg = f.read().replace("@DATA@", self.data).replace("@C2S_PORT@", str(self.port))
        self.cfg = os.path.join(self.data, "prosody.cfg.lua")
        with open(self.cfg, "w") as f:
            f.write(cfg)
        self.proc = subprocess.Popen(["prosody", "-F", "--config", self.cfg],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                     preexec_fn=raise_fd_limit)
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            if self.proc.poll() is not None:
                raise RuntimeError("prosody ended at start; see " + os.path.join(self.data, "prosody.log"))
            try:
                socket.create_connection((HOST, self.port), timeout=0.2).close()
                return
            except OSError:
                time.sleep(0.1)
        raise RuntimeError("prosody did not listen within 15 s")

    def cpu_seconds(self):
        with open(f"/proc/{self.proc.pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def rss_mib(self):
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return 0.0

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if os.environ.get("QUANDEL_LOAD_KEEP"):
            print("match_load: server files kept in " + self.data, file=sys.stderr)
        else:
            shutil.rmtree(self.data, ignore_errors=True)


def room_name(rng):
    alphabet = "23456789abcdefghjkmnpqrstuvwxyz"
    return "".join(rng.choice(alphabet) for _ in range(10))


def move_body(seq, rng):
    # The size and shape of a move message: a card from one pile to another.
    return json.dumps({"v": 1, "t": "move", "seq": seq,
                       "card": {"o": rng.randint(1, 2), "s": rng.randint(0, 3), "v": rng.randint(1, 13)},
                       "from": rng.choice(["hand", "waste", "reserve", "extra3"]),
                       "to": rng.choice(["aces5", "extra1", "waste"]), "turn": seq // 3})


async def play_worker(port, matches, moves, think, ramp_per_s, deadline, seed):
    """One process's share of the matches; returns its round trips and counts."""
    import logging
    import slixmpp

    logging.disable(logging.CRITICAL)
    # Every client would load the system's CA certificates into a TLS context
    # of its own (17 ms each), and loopback needs none: one context for all.
    import ssl
    import slixmpp.xmlstream.xmlstream as xmlstream
    shared_context = ssl.create_default_context()
    xmlstream.ssl.create_default_context = lambda *a, **k: shared_context
    rng = random.Random(seed)
    rtts, sent, failures = [], [0], [0]
    done = asyncio.Event()
    finished = [0]

    class Player(slixmpp.ClientXMPP):
        def __init__(self, room, nick, starts):
            super().__init__(DOMAIN, "")
            self.room, self.nick, self.starts = room, nick, starts
            self.register_plugin("xep_0045")
            self.pending = {}
            self.seq = 0
            self.received = 0
            self.joined = asyncio.get_event_loop().create_future()
            self.add_event_handler("session_start", self.on_start)
            self.add_event_handler("groupchat_message", self.on_message)
            self.add_event_handler("muc::%s::got_online" % room, self.on_presence)
            self.peer = None
            self.ready = asyncio.get_event_loop().create_future()

        async def on_start(self, _):
            self.plugin["xep_0045"].join_muc(self.room, self.nick)

        def on_presence(self, pres):
            nick = pres["muc"]["nick"]
            if nick == self.nick:
                if not self.joined.done():
                    self.joined.set_result(True)
            elif not self.ready.done():
                self.ready.set_result(True)

        def send_body(self, body):
            self.send_message(mto=self.room, mbody=body, mtype="groupchat")
            sent[0] += 1

        def send_move(self):
            self.seq += 1
            self.pending[self.seq] = time.perf_counter()
            self.send_body(move_body(self.seq, rng))

        def on_message(self, msg):
            if msg["mucnick"] == self.nick:
                return  # the room's copy of our own message
            try:
                data = json.loads(msg["body"])
            except ValueError:
                failures[0] += 1
                return
            if data.get("t") == "ack":
                t0 = self.pending.pop(data.get("seq"), None)
                if t0 is not None:
                    rtts.append(time.perf_counter() - t0)
                return
            self.send_body(json.dumps({"v": 1, "t": "ack", "seq": data.get("seq")}))
            self.received += 1
            if self.seq < moves:
                asyncio.get_event_loop().call_later(think * rng.uniform(0.8, 1.2), self.reply)
            self.finish_if_played()

        def reply(self):
            self.send_move()
            self.finish_if_played()

        def finish_if_played(self):
            if self.seq >= moves and self.received >= moves:
                self.finish()

        def finish(self):
            if not getattr(self, "_finished", False):
                self._finished = True
                finished[0] += 1
                if finished[0] >= 2 * matches:
                    done.set()

    players = []
    for m in range(matches):
        room = room_name(rng) + "@" + ROOMS
        host, guest = Player(room, "host", True), Player(room, "guest", False)
        for p in (host, guest):
            p.connect((HOST, port), disable_starttls=True, force_starttls=False)
            players.append(p)
        await asyncio.sleep(2.0 / ramp_per_s)

    async def start_match(host, guest):
        try:
            await asyncio.wait_for(asyncio.gather(host.ready, guest.ready), deadline - time.time())
        except (asyncio.TimeoutError, ValueError):
            failures[0] += 1
            host.finish(), guest.finish()
            return
        await asyncio.sleep(rng.uniform(0, think))
        host.send_move()

    t_start = time.time()
    ready = [asyncio.ensure_future(asyncio.gather(players[i].ready, players[i + 1].ready))
             for i in range(0, len(players), 2)]
    try:
        await asyncio.wait_for(asyncio.gather(*ready), max(1.0, deadline - time.time()))
    except asyncio.TimeoutError:
        pass
    joined_s = time.time() - t_start
    t_start = time.time()
    for i in range(0, len(players), 2):
        asyncio.ensure_future(start_match(players[i], players[i + 1]))
    try:
        await asyncio.wait_for(done.wait(), max(1.0, deadline - time.time()))
    except asyncio.TimeoutError:
        failures[0] += 2 * matches - finished[0]
    elapsed = time.time() - t_start
    for p in players:
        p.disconnect(wait=0)
    await asyncio.sleep(0.5)
    return {"rtts": rtts, "sent": sent[0], "failures": failures[0], "elapsed": elapsed, "joined_s": joined_s}


def worker_main(args):
    port, matches, moves, think, ramp, deadline, seed, queue = args
    raise_fd_limit()
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    try:
        result = loop.run_until_complete(play_worker(port, matches, moves, think, ramp, deadline, seed))
    except Exception as e:  # a worker that breaks reports it, the run goes on
        result = {"rtts": [], "sent": 0, "failures": 2 * matches, "elapsed": 0.0, "error": repr(e)}
    queue.put(result)


def percentile(values, p):
    if not values:
        return float("nan")
    values = sorted(values)
    return values[min(len(values) - 1, int(p / 100.0 * len(values)))]


def run_level(server, matches, opts):
    workers = max(1, min(opts.workers, matches))
    share = [matches // workers + (1 if i < matches % workers else 0) for i in range(workers)]
    deadline = time.time() + opts.level_seconds
    queue = mp.Queue()
    cpu0, t0 = server.cpu_seconds(), time.time()
    procs = [mp.Process(target=worker_main,
                        args=((server.port, n, opts.moves, opts.think, opts.ramp / workers, deadline, i, queue),))
             for i, n in enumerate(share)]
    for p in procs:
        p.start()
    peak_rss = 0.0
    results = []
    while len(results) < len(procs) and time.time() < deadline + 30:
        try:
            results.append(queue.get(timeout=1.0))
        except Exception:
            pass
        peak_rss = max(peak_rss, server.rss_mib())
    for p in procs:
        p.join(5)
        if p.is_alive():
            p.kill()
    wall = time.time() - t0
    cpu = server.cpu_seconds() - cpu0
    rtts = [r for res in results for r in res["rtts"]]
    sent = sum(res["sent"] for res in results)
    elapsed = max((res["elapsed"] for res in results), default=wall)
    errors = [res["error"] for res in results if "error" in res]
    return {
        "matches": matches,
        "messages_per_s": round(sent / elapsed, 1) if elapsed else 0,
        "rtt_median_ms": round(1000 * statistics.median(rtts), 2) if rtts else None,
        "rtt_p99_ms": round(1000 * percentile(rtts, 99), 2) if rtts else None,
        "round_trips": len(rtts),
        "failures": sum(res["failures"] for res in results) + (len(procs) - len(results)) * 2,
        "server_cpu_percent": round(100 * cpu / wall, 1),
        "server_rss_peak_mib": round(peak_rss, 1),
        "all_joined_s": round(max((res.get("joined_s", 0) for res in results), default=0), 1),
        "wall_s": round(wall, 1),
        "errors": errors[:3],
    }


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--levels", default="100,1000,2000,5000", help="concurrent matches per level, comma-separated")
    ap.add_argument("--moves", type=int, default=20, help="moves each player sends in a match")
    ap.add_argument("--think", type=float, default=3.0, help="seconds between a player's moves")
    ap.add_argument("--ramp", type=float, default=500, help="client connections a second while ramping up")
    ap.add_argument("--workers", type=int, default=max(1, (os.cpu_count() or 2) - 2), help="client processes")
    ap.add_argument("--level-seconds", type=float, default=240, help="deadline of one level")
    ap.add_argument("--max-seconds", type=float, default=1200, help="deadline of the whole run")
    ap.add_argument("--stop-p99-ms", type=float, default=1000, help="stop ramping once p99 passes this")
    opts = ap.parse_args()
    if shutil.which("prosody") is None:
        sys.exit("match_load: prosody is not installed (make load-test installs it)")
    raise_fd_limit()
    run_end = time.time() + opts.max_seconds
    server = Server()
    rows = []
    try:
        for level in [int(x) for x in opts.levels.split(",") if x.strip()]:
            if time.time() + opts.level_seconds > run_end:
                print(f"match_load: no time left for {level} matches; stopping", file=sys.stderr)
                break
            row = run_level(server, level, opts)
            rows.append(row)
            print(json.dumps(row), flush=True)
            if server.proc.poll() is not None:
                print("match_load: the server ended", file=sys.stderr)
                break
            if row["rtt_p99_ms"] is None or row["rtt_p99_ms"] > opts.stop_p99_ms or row["failures"] > level // 10:
                print(f"match_load: latency or failures degraded at {level} matches; stopping", file=sys.stderr)
                break
    finally:
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
