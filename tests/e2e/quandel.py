"""Runs the game headless with a driver script and collects what it printed.

    from quandel import Run
    r = Run(data_dir).script('''
        load gameScene
        dump
    ''')
    r.dumps[-1]["scene"]
"""
import json
import os
import subprocess
import sys
import tempfile

BIN = os.environ.get("QUANDEL_BIN", "quandel")


class Result:
    def __init__(self, proc):
        self.rc = proc.returncode
        self.stdout = proc.stdout
        self.stderr = proc.stderr
        self.dumps = []   # dump lines (objects with "scene")
        self.prefs = []   # prefs lines
        for line in proc.stdout.splitlines():
            line = line.strip()
            if not line.startswith("{"):
                continue
            obj = json.loads(line)
            (self.dumps if "scene" in obj and "objects" in obj else self.prefs).append(obj)

    @property
    def log(self):
        return self.stderr.splitlines()


class Run:
    def __init__(self, data_dir=None, args=(), offline=True):
        self._tmp = None
        if data_dir is None:
            self._tmp = tempfile.TemporaryDirectory(prefix="quandel-e2e-")
            data_dir = self._tmp.name
        self.data_dir = data_dir
        self.args = list(args)
        self.offline = offline  # runs never reach a real network unless a test serves one on loopback

    def script(self, text, args=(), timeout=300, check=True):
        cmd = [BIN, "--headless", "--data-dir", self.data_dir, "--script", "-"]
        cmd += ["--offline"] if self.offline else []
        cmd += self.args + list(args)
        proc = subprocess.run(cmd, input=text, capture_output=True, text=True, timeout=timeout)
        result = Result(proc)
        if check and result.rc != 0:
            raise AssertionError(f"quandel exited {result.rc}\nstderr:\n{proc.stderr[-4000:]}")
        return result


def expect(cond, what):
    if not cond:
        raise AssertionError(what)


# Store key prefixes of the player piles' cards in a saved table.
PLAYER_PILES = {"hand1": "H1", "waste1": "W1", "reserve1": "R1", "hand2": "H2", "waste2": "W2", "reserve2": "R2"}


def saved_table_lines(slot, piles, aces, extra, solo=False, player_no=1, seconds=60):
    """The `set` lines of a saved table in `slot`: the piles' cards, bottom to
    top as (value, suit, owner), `player_no` on turn at turn 9."""
    lines = []

    def put(key, value, kind="int"):
        lines.append(f"set {key}{slot} {kind} {value}")

    def card(prefix, where, c):
        value, suit, owner = c
        for field, v in (("cardValue", value), ("cardSuit", suit), ("cardRank", value),
                         ("playerNo", owner), ("Collide", 1), ("Interactable", 1)):
            put(f"{prefix}{field}{where}", v)

    for name, prefix in PLAYER_PILES.items():
        put(name, len(piles[name]) + 1)  # the count label is element 0
        for i, c in enumerate(piles[name], start=1):
            card(prefix, i, c)
    for kind, prefix, middle in (("slotsAces", "A", aces), ("slotsExtra", "E", extra)):
        for index, cards_here in enumerate(middle):
            put(f"{kind}{index}", len(cards_here))
            for i, c in enumerate(cards_here):
                card(prefix, f"{index}{i}", c)
    one = player_no == 1
    for key, value in (("noQuandel1", 0), ("noQuandel2", 0), ("isSolo", int(solo)), ("panel_quandel", 0),
                       ("playerNo", player_no), ("turnNo", 9), ("passPlayer1", int(one)), ("passPlayer2", int(not one)),
                       ("quandelPlayer1", 0), ("quandelPlayer2", 0), ("canSayQuandel1", 1),
                       ("canSayQuandel2", 1), ("LastTimeWhenSaved", 0), ("hasSaveNew", 1)):
        put(key, value)
    put("timeSpentIngame", float(seconds), "float")
    return lines


def main(tests):
    """Runs every function in `tests`, prints a line per test, exits non-zero on failure."""
    failed = 0
    for t in tests:
        try:
            t()
            print(f"ok   {t.__name__}")
        except Exception as e:  # noqa: BLE001 - report and continue
            failed += 1
            print(f"FAIL {t.__name__}: {e}")
    sys.exit(1 if failed else 0)


class Session:
    """The game headless with its driver reading commands as they come, for a
    test that decides its next command from what the last dump showed.

        with Session(args=["--seed", "3"]) as s:
            s.send("load gameScene")
            game = s.dump()["game"]
    """

    def __init__(self, data_dir=None, args=(), offline=True):
        self._tmp = None
        if data_dir is None:
            self._tmp = tempfile.TemporaryDirectory(prefix="quandel-e2e-")
            data_dir = self._tmp.name
        cmd = [BIN, "--headless", "--data-dir", data_dir, "--script", "-"]
        cmd += ["--offline"] if offline else []
        cmd += list(args)
        self._stderr = tempfile.TemporaryFile(mode="w+")
        self.proc = subprocess.Popen(cmd, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._stderr,
                                     text=True, bufsize=1)

    def send(self, *lines):
        for line in lines:
            self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()

    def dump(self):
        """The scene as the next `dump` prints it."""
        self.send("dump")
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise AssertionError(f"quandel ended before its dump\nstderr:\n{self.stderr()[-4000:]}")
            line = line.strip()
            if line.startswith("{"):
                obj = json.loads(line)
                if "scene" in obj and "objects" in obj:
                    return obj

    def stderr(self):
        self._stderr.seek(0)
        return self._stderr.read()

    def close(self):
        if self.proc.poll() is None:
            try:
                self.send("quit")
                self.proc.stdin.close()
                self.proc.wait(timeout=30)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                self.proc.kill()
                self.proc.wait()
        self._stderr.close()
        if self._tmp:
            self._tmp.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
