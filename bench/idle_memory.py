#!/usr/bin/env python3
"""Resident memory and idle wake-ups of the game in a real window, beside a
bare SDL2 window, on a display of its own (Xvfb).

The game runs its menu (the promoted apps' feed and icons served on loopback)
or its table, driven by a driver script that only waits; after SETTLE seconds
the resident set (VmRSS) and the number of shared libraries mapped are read,
then the context switches of all its threads are counted over WINDOW
seconds: each is one wake-up.

  bench/idle_memory.py BUILD_DIR        (BUILD_DIR: e.g. build/release)
"""
import http.server
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SETTLE, WINDOW = 5.0, 10.0
FEED, ICONS = "/feed.json", "/icons/"


def png(side, rgb):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    row = b"\x00" + bytes(rgb) * side
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * side)) + chunk(b"IEND", b""))


def feed_routes():
    keys = ("description", "bundleIdI", "productId", "iconiOS", "downloadiOS", "mac", "windows", "steam",
            "playonline", "gamesroom", "points")
    apps = []
    for i, name in enumerate(["alpha", "bravo", "charlie", "delta", "echo"]):
        e = {k: "" for k in keys}
        e.update(name=name, rank="1", bundleIdA="com.orvenne." + name, iconAndroid=name + ".png")
        apps.append(e)
    routes = {FEED: json.dumps({"EN": apps, "FR": apps}).encode()}
    for i, e in enumerate(apps):
        routes[ICONS + e["iconAndroid"]] = png(192, (40 * i % 256, 120, 200))
    return routes


def serve(routes):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            body = routes.get(self.path)
            self.send_response(404 if body is None else 200)
            body = b"not found" if body is None else body
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass
    httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=httpd.serve_forever, daemon=True).start()
    return httpd


def rss_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return float("nan")


def libraries(pid):
    """Distinct shared objects mapped into the process."""
    with open(f"/proc/{pid}/maps") as f:
        return len({line.split()[-1] for line in f if ".so" in line.split()[-1]})


def switches(pid):
    total = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except FileNotFoundError:
            pass
    return total


def measure(cmd, env):
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(SETTLE)
        rss, libs = rss_mib(p.pid), libraries(p.pid)
        before = switches(p.pid)
        time.sleep(WINDOW)
        wakeups = (switches(p.pid) - before) / WINDOW
        return rss, libs, wakeups
    finally:
        p.terminate()
        p.wait(timeout=10)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build/release"
    game, bare = os.path.join(build, "quandel"), os.path.join(build, "bench", "bare_sdl")
    httpd = serve(feed_routes())
    base = f"http://127.0.0.1:{httpd.server_address[1]}"
    work = tempfile.mkdtemp(prefix="quandel-idle-")
    readable, writable = os.pipe()
    display = subprocess.Popen(["Xvfb", "-displayfd", str(writable), "-screen", "0", "3840x2160x24", "-nolisten", "tcp"],
                               pass_fds=[writable], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(writable)
    try:
        number = os.read(readable, 16).decode().strip()
        env = dict(os.environ, DISPLAY=":" + number)
        scripts = {"menu": "wait 30\n", "table": "set isSolo int 1\nset LoadSolo int 1\nload gameScene\nwait 30\n"}
        rows = []
        for scene, size in [("menu", "576x1024"), ("menu", "3840x2160"), ("table", "576x1024"), ("table", "3840x2160")]:
            data = os.path.join(work, f"{scene}-{size}")
            script = os.path.join(work, f"{scene}.txt")
            with open(script, "w") as f:
                f.write(scripts[scene])
            cmd = [game, "--window", size, "--data-dir", data, "--feed-url", base + FEED,
                   "--icon-base-url", base + ICONS, "--script", script]
            rows.append((f"game {scene}", size) + measure(cmd, env))
        for size in ["576x1024", "3840x2160"] if os.path.exists(bare) else []:
            rows.append(("bare SDL2 window", size) + measure([bare, size, "software", str(SETTLE + WINDOW + 5)], env))
        print(f"{'program':<18} {'window':<10} {'RSS MiB':>8} {'libraries':>9} {'wake-ups/s':>11}")
        for name, size, rss, libs, wakeups in rows:
            print(f"{name:<18} {size:<10} {rss:8.1f} {libs:9d} {wakeups:11.1f}")
    finally:
        display.terminate()
        display.wait()
        httpd.shutdown()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
