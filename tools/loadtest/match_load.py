#!/usr/bin/python3
"""Bounded load test of the match server: concurrent duels on a Prosody on loopback.

Starts its own Prosody (tools/loadtest/prosody.cfg.lua.in, a free loopback
port, a temporary data folder), then for each level of concurrent matches
plays that many duels of two anonymous clients in a room each (duel.py: the
game's match messages and its rules for keeping a match whole). The host
makes the room, the guest joins, the host deals; the players take turns of
one to --turn-moves moves, a move every --think seconds, each move answered
at once with an acknowledgement (the round trip measured), until each has
made --moves moves and both tables agree. Reports per level: matches started,
completed and diverged, messages a second, round-trip median and p99, the
server's CPU and memory.

With --fault-share, that share of the clients drop their connection at
random (a reset, no logout) and come back after --outage seconds, as often
as --drop-every says, and the report adds the drops, the returns, the moves
sent again and how late they arrived, and the moves still missing when the
level's deadline came.

Traffic goes to 127.0.0.1 only; every run stops by itself (a deadline per
level and one for the whole run) and stops its server.

  tools/loadtest/match_load.py --levels 100,1000,5000 --moves 20 --think 3.0
  tools/loadtest/match_load.py --levels 100,1000 --fault-share 0.5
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


async def play_worker(port, matches, opts, ramp_per_s, deadline, seed):
    """One process's share of the matches; returns its figures and counts."""
    import logging
    import slixmpp
    import duel

    logging.disable(logging.CRITICAL)
    # Every client would load the system's CA certificates into a TLS context
    # of its own (17 ms each), and loopback needs none: one context for all.
    import ssl
    import slixmpp.xmlstream.xmlstream as xmlstream
    shared_context = ssl.create_default_context()
    xmlstream.ssl.create_default_context = lambda *a, **k: shared_context
    rng = random.Random(seed)
    totals = duel.Totals()
    link_class = duel.make_link_class(slixmpp, DOMAIN)
    t_start = time.time()
    played = []
    for _ in range(matches):
        m = duel.Match(room_name(rng) + "@" + ROOMS, "%016x" % rng.getrandbits(64), opts, rng, totals,
                       link_class, port, HOST)
        m.start()
        played.append(m)
        await asyncio.sleep(2.0 / ramp_per_s)
    await asyncio.wait([m.finished for m in played], timeout=max(1.0, deadline - time.time()))
    for m in played:
        if not m.finished.done():
            m.stall()
    elapsed = time.time() - t_start
    duel.close_frozen()
    await asyncio.sleep(1.5)
    return {"rtts": totals.rtts, "delivery": totals.delivery, "recovered": totals.recovered, "away": totals.away, "logins": totals.logins,
            "stalled_states": totals.stalled_states,
            "sent": totals.sent, "counts": totals.counts, "elapsed": elapsed}


def worker_main(args):
    port, matches, opts, ramp, deadline, seed, queue = args
    raise_fd_limit()
    sys.path.insert(0, HERE)
    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    try:
        result = loop.run_until_complete(play_worker(port, matches, opts, ramp, deadline, seed))
        result["cpu_s"] = time.process_time()
    except Exception as e:  # a worker that breaks reports it, the run goes on
        result = {"rtts": [], "delivery": [], "recovered": [], "away": [], "logins": [], "stalled_states": [], "sent": 0, "elapsed": 0.0,
                  "counts": {"started": matches, "failures": matches}, "error": repr(e)}
    queue.put(result)


def percentile(values, p):
    if not values:
        return float("nan")
    values = sorted(values)
    return values[min(len(values) - 1, int(p / 100.0 * len(values)))]


def ms(values, p=None):
    if not values:
        return None
    return round(1000 * (statistics.median(values) if p is None else percentile(values, p)), 2)


def run_level(server, matches, opts):
    workers = max(1, min(opts.workers, matches))
    share = [matches // workers + (1 if i < matches % workers else 0) for i in range(workers)]
    deadline = time.time() + opts.level_seconds
    queue = mp.Queue()
    cpu0, t0 = server.cpu_seconds(), time.time()
    procs = [mp.Process(target=worker_main,
                        args=((server.port, n, opts, opts.ramp / workers, deadline, i + 1000 * matches, queue),))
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
    joined = lambda key: [v for res in results for v in res[key]]
    counts = {}
    for res in results:
        for k, v in res["counts"].items():
            counts[k] = counts.get(k, 0) + v
    missing = sum(share) - counts.get("started", 0)
    sent = sum(res["sent"] for res in results)
    elapsed = max((res["elapsed"] for res in results), default=wall)
    errors = [res["error"] for res in results if "error" in res]
    rtts, delivery, recovered, away = joined("rtts"), joined("delivery"), joined("recovered"), joined("away")
    logins = joined("logins")
    row = {
        "matches": matches,
        "fault_share": opts.fault_share, "drop_kind": opts.drop_kind,
        "messages_per_s": round(sent / elapsed, 1) if elapsed else 0,
        "rtt_median_ms": ms(rtts), "rtt_p99_ms": ms(rtts, 99), "round_trips": len(rtts),
        "move_delivery_median_ms": ms(delivery), "move_delivery_p99_ms": ms(delivery, 99),
        "recovered_moves": len(recovered),
        "recovered_median_ms": ms(recovered), "recovered_p99_ms": ms(recovered, 99),
        "away_median_s": round(statistics.median(away), 2) if away else None,
        "away_p99_s": round(percentile(away, 99), 2) if away else None,
        "relogin_median_s": round(statistics.median(logins), 2) if logins else None,
        "relogin_p99_s": round(percentile(logins, 99), 2) if logins else None,
    }
    for k in ("started", "completed", "diverged", "stalled", "moves_lost", "drops", "rejoins", "refused_joins",
              "resent", "duplicates", "gaps", "pings", "removed", "kicked"):
        row[k] = counts.get(k, 0)
    row["failures"] = matches - counts.get("completed", 0)
    row.update({
        "server_cpu_percent": round(100 * cpu / wall, 1),
        "client_cpu_percent_busiest": round(max((100 * res.get("cpu_s", 0) / res["elapsed"]
                                                 for res in results if res["elapsed"]), default=0), 1),
        "server_rss_peak_mib": round(peak_rss, 1),
        "wall_s": round(wall, 1),
        "errors": errors[:3] + (["%d matches of lost workers" % missing] if missing else []),
        "stalled_examples": joined("stalled_states")[:3],
    })
    return row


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
    ap.add_argument("--turn-moves", type=int, default=3, help="most moves in one turn (1 to this many, then the turn)")
    ap.add_argument("--fault-share", type=float, default=0.0,
                    help="share of the clients that drop their connection at random (0: no faults)")
    ap.add_argument("--drop-every", type=float, default=30.0,
                    help="mean seconds between the drops of a dropping client")
    ap.add_argument("--outage", default="0.2,3.0", help="seconds a dropped client stays away: LOW,HIGH")
    ap.add_argument("--drop-kind", choices=("reset", "silent"), default="reset",
                    help="reset: the socket closed with a reset; silent: left open and unread (a device asleep)")
    ap.add_argument("--ping-quiet", type=float, default=25.0,
                    help="seconds the other seat is quiet before it is pinged (the game's check)")
    ap.add_argument("--ping-within", type=float, default=20.0,
                    help="seconds a ping may wait for its answer before the quiet seat is removed from the room")
    opts = ap.parse_args()
    opts.outage = tuple(float(x) for x in opts.outage.split(","))
    if len(opts.outage) != 2 or not 0 <= opts.outage[0] <= opts.outage[1] or not 0 <= opts.fault_share <= 1:
        sys.exit("match_load: --outage is LOW,HIGH seconds and --fault-share a share from 0 to 1")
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
            # A fault run plays every level it is given: its figures are the
            # matches kept whole, not the point where latency degrades.
            if opts.fault_share == 0 and (row["rtt_p99_ms"] is None or row["rtt_p99_ms"] > opts.stop_p99_ms
                                          or row["failures"] > level // 10):
                print(f"match_load: latency or failures degraded at {level} matches; stopping", file=sys.stderr)
                break
    finally:
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
