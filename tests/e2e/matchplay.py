"""Two headless game processes playing a match through a real Prosody on loopback.

    with Prosody() as server:
        host, guest = Player(server), Player(server)
        code = host.invite()
        guest.join(code)

Prosody runs as the current user from tests/match/prosody.cfg.lua with its own
data folder, on a free port; it is stopped (and its folder removed) at the
end. Each Player is one `quandel --headless --script -` fed line by line, so
real time passes between its frames as the network needs it.
"""
import json
import os
import shutil
import signal
import socket
import subprocess
import tempfile
import time

from quandel import BIN, expect, saved_table_lines

CONFIG = os.path.join(os.path.dirname(__file__), "..", "match", "prosody.cfg.lua")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Prosody:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="quandel-prosody-")
        self.port = free_port()
        self.proc = None

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    @property
    def address(self):
        return f"127.0.0.1:{self.port}/localhost"

    def start(self):
        env = dict(os.environ, QUANDEL_XMPP_PORT=str(self.port), QUANDEL_XMPP_DATA=self.dir)
        out = open(os.path.join(self.dir, "prosody.out"), "a")
        self.proc = subprocess.Popen(["prosody", "--config", CONFIG, "-F"], cwd=self.dir, env=env,
                                     stdout=out, stderr=subprocess.STDOUT)
        end = time.time() + 10
        while time.time() < end:
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.2).close()
                return
            except OSError:
                time.sleep(0.05)
        raise AssertionError("prosody did not start")

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.terminate()
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        self.proc = None

    def restart(self):
        self.stop()
        self.start()


class Player:
    """One game process; its data folder outlives a restart of the process."""

    def __init__(self, server, name="", lang="en", data_dir=None):
        self.server = server
        self.name = name
        self.lang = lang
        self._tmp = None if data_dir else tempfile.TemporaryDirectory(prefix="quandel-match-")
        self.data_dir = data_dir or self._tmp.name
        self.proc = None
        self.log_path = None
        self.start()

    def start(self):
        self.log_path = os.path.join(self.data_dir, f"stderr-{time.time_ns()}.log")
        self._log = open(self.log_path, "w")
        cmd = [BIN, "--headless", "--offline", "--data-dir", self.data_dir, "--lang", self.lang,
               "--match-server", self.server.address, "--script", "-"]
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log,
                                     text=True, bufsize=1)

    def close(self):
        if self.proc and self.proc.poll() is None:
            try:
                self.proc.stdin.write("quit\n")
                self.proc.stdin.flush()
                self.proc.wait(20)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                self.proc.kill()
                self.proc.wait()
        self._log.close()
        self.proc = None

    def kill(self):
        self.proc.send_signal(signal.SIGKILL)
        self.proc.wait()
        self._log.close()
        self.proc = None

    def cleanup(self):
        if self.proc:
            self.close()
        if self._tmp:
            self._tmp.cleanup()

    def send(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def _line(self, key):
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise AssertionError(f"the game ended; its log:\n{self.log()[-3000:]}")
            line = line.strip()
            if line.startswith("error:"):
                raise AssertionError(line)
            if line.startswith("{"):
                obj = json.loads(line)
                if key in obj:
                    return obj

    def match(self):
        self.send("match")
        return self._line("match")["match"]

    def dump(self):
        self.send("dump")
        return self._line("scene")

    def log(self):
        with open(self.log_path) as f:
            return f.read()

    def until(self, what, check, timeout=30, others=()):
        """Runs frames (of this player and `others`) until check() holds."""
        end = time.time() + timeout
        while time.time() < end:
            for p in (self, *others):
                p.send("frames 2")
            if check():
                return
            time.sleep(0.01)
        raise AssertionError(f"timed out waiting for {what}: {self.match()}\n{self.log()[-2000:]}")

    def open_friend_panel(self):
        self.send("load menuScene")
        self.send("tap @_playButton")
        self.send("wait 0.3")
        self.send("tap @_playFriend")
        self.send("wait 0.3")
        if self.name:
            self.send("tap @_friendFocusName")
            self.send("type " + self.name)

    def invite(self):
        self.open_friend_panel()
        self.send("tap @_friendHost")
        self.until("the room", lambda: self.match()["phase"] == "waiting")
        return self.match()["code"]

    def join(self, code):
        self.open_friend_panel()
        self.send("tap @_friendFocusCode")
        self.send("type " + code)
        self.send("tap @_friendJoin")

    def resume(self):
        self.open_friend_panel()
        self.send("tap @_friendResume")

    def game(self):
        return self.dump()["game"]


def meet(host, guest):
    """The host invites, the guest types the code; both reach the dealt table."""
    code = host.invite()
    guest.join(code)

    def both_dealt():
        return all(p.match()["dealt"] and p.match()["peer"] for p in (host, guest))
    host.until("the deal on both sides", both_dealt, others=(guest,))
    for p in (host, guest):
        p.send("wait 3")  # the deal's flights
    return code


def mirrored(game):
    """The piles of a table as the other device shows them: its own side swapped
    with the opponent's, the middle turned round, owners swapped."""
    piles = game["piles"]

    def cards(name):
        return [(c["value"], c["suit"], 3 - c["owner"]) for c in piles[name]]
    out = {}
    for a, b in (("hand1", "hand2"), ("waste1", "waste2"), ("reserve1", "reserve2")):
        out[a], out[b] = cards(b), cards(a)
    aces, extra = game["slotsAces"], game["slotsExtra"]
    for i in range(8):
        out[aces[i]] = cards(aces[i ^ 1])
        out[extra[i]] = cards(extra[7 - i])
    return out


def own(game):
    piles = game["piles"]
    names = ["hand1", "waste1", "reserve1", "hand2", "waste2", "reserve2"] + game["slotsAces"] + game["slotsExtra"]
    return {n: [(c["value"], c["suit"], c["owner"]) for c in piles[n]] for n in names}


def expect_same_table(host, guest):
    h, g = host.game(), guest.game()
    expect(own(h) == mirrored(g), "the guest's table is the host's turned round")
    expect((h["playerNo"] == 1) == (g["playerNo"] == 2), (h["playerNo"], g["playerNo"]))
    return h, g


def turned_position(piles, aces, extra):
    """The same table as the other device holds it (see mirrored())."""
    swap = {"hand1": "hand2", "waste1": "waste2", "reserve1": "reserve2"}
    swap.update({b: a for a, b in swap.items()})

    def owners(cards):
        return [(v, s, 3 - o) for v, s, o in cards]
    return ({swap[n]: owners(c) for n, c in piles.items()},
            [owners(aces[i ^ 1]) for i in range(8)],
            [owners(extra[7 - i]) for i in range(8)])


def match_record(piles, aces, extra, player_no, seconds=60):
    """The `set` lines of a match's saved table (its own slot, 2)."""
    return saved_table_lines(2, piles, aces, extra, player_no=player_no, seconds=seconds)


def slot_lines(position):
    """The `set` lines of the host's and of the guest's match slot for
    `position` (as the host sees it, the host on turn)."""
    piles, aces, extra = position
    return match_record(piles, aces, extra, 1), match_record(*turned_position(piles, aces, extra), 2)


def lay_out(host, guest, position):
    """Both devices stop, their match's table is set to `position` (as the
    host sees it, the host on turn), and both continue the match."""
    for p in (host, guest):
        p.close()
    for p, lines in zip((host, guest), slot_lines(position)):
        p.start()
        for line in lines:
            p.send(line)
        p.resume()
    both_back(host, guest)


def both_back(host, guest, timeout=40):
    def back():
        return all(p.match()["peer"] and p.match()["phase"] == "playing" for p in (host, guest))
    host.until("both players back in the match", back, timeout=timeout, others=(guest,))
    for p in (host, guest):
        p.send("wait 0.5")
