"""The three window sizes and full screen of the settings popup, under a real
window manager (JWM, Debian's default configuration) on an X server, measured
as the window manager and the X server report them.

Run under xvfb-run with a 1920 x 1440 screen, so that every size fits beside
the window manager's tray and title bar. QUANDEL_BIN names the binary; the
figures are printed, one line per step."""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "e2e"))
from quandel import BIN, expect, main  # noqa: E402

SCREEN = (1920, 1440)
# Waits for the window manager and the game, not timings: generous, for a
# loaded two-core machine running the sanitized build.
PATIENCE_S = 60


def xprop(*args):
    return subprocess.run(["xprop", *args], capture_output=True, text=True).stdout


def wait_for(what, probe):
    deadline = time.monotonic() + PATIENCE_S
    while True:
        got = probe()
        if got:
            return got
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}")
        time.sleep(0.05)


def window_manager_running():
    return "window id #" in xprop("-root", "_NET_SUPPORTING_WM_CHECK")


def game_window():
    clients = re.findall(r"0x[0-9a-f]+", xprop("-root", "_NET_CLIENT_LIST"))
    for c in clients:
        if '"quandel"' in xprop("-id", c, "WM_CLASS").lower():
            return c
    return None


def measure(window):
    """What the X server says of the window, and what the window manager set on it."""
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    number = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))  # noqa: E731
    props = xprop("-id", window, "_NET_WM_STATE", "_NET_FRAME_EXTENTS")
    extents = re.search(r"_NET_FRAME_EXTENTS\(CARDINAL\) = ([\d, ]+)", props)
    return {
        "size": (number("Width"), number("Height")),
        "at": (number("Absolute upper-left X"), number("Absolute upper-left Y")),
        "fullscreen": "_NET_WM_STATE_FULLSCREEN" in props,
        "frame": tuple(int(v) for v in extents.group(1).split(",")) if extents else None,  # left, right, top, bottom
    }


def window_icon(window):
    """The window's icon as (width, height, ARGB pixels), or None."""
    raw = xprop("-id", window, "-notype", "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON")
    values = [int(v) for v in re.findall(r"\d+", raw.partition("=")[2])]
    return (values[0], values[1], values[2:]) if len(values) > 2 else None


def png_size(file):
    with open(file, "rb") as f:
        return struct.unpack(">II", f.read(24)[16:24])


class Game:
    """The game in a window, driven line by line through its script input."""

    def __init__(self, data_dir):
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
        self.proc = subprocess.Popen([BIN, "--data-dir", data_dir, "--offline", "--script", "-"], env=env,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def prefs(self, commands):
        """Runs `commands`, then returns the store as the game sees it after them."""
        self.proc.stdin.write(commands + "prefs\n")
        self.proc.stdin.flush()
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise AssertionError(f"the game ended: {self.proc.stderr.read()[-2000:]}")
            if line.startswith("{"):
                return json.loads(line)

    def close(self):
        if self.proc.poll() is None:
            self.proc.stdin.write("quit\n")
            self.proc.stdin.close()
            try:
                self.proc.wait(timeout=PATIENCE_S)
            except subprocess.TimeoutExpired:
                self.proc.kill()


STEPS = [  # handler, stored code, client size, full screen
    ("_resolution1", 10, (576, 1024), False),
    ("_resolution2", 20, (648, 1152), False),
    ("_resolution3", 30, (720, 1280), False),
    ("_changeFullScreen", 31, SCREEN, True),
    ("_changeFullScreen", 30, (720, 1280), False),
    ("_resolution1", 10, (576, 1024), False),
    ("_changeFullScreen", 11, SCREEN, True),
    ("_changeFullScreen", 10, (576, 1024), False),
]


def test_window_sizes_and_full_screen_under_the_window_manager():
    expect(os.environ.get("DISPLAY"), "run under xvfb-run")
    tmp = tempfile.mkdtemp(prefix="quandel-wm-")
    wm = subprocess.Popen(["jwm"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    try:
        wait_for("the window manager", window_manager_running)
        game = Game(os.path.join(tmp, "data"))
        game.prefs("frames 3\ntap @_showSettings\nwait 0.2\n")
        window = wait_for("the game's window to be managed", game_window)
        print(f"at start: {measure(window)}")
        width, height, pixels = wait_for("the window's icon", lambda: window_icon(window))
        expect((width, height) == (128, 128) and len(pixels) == width * height, f"an icon of {width} x {height}")
        alpha = lambda x, y: pixels[y * width + x] >> 24  # noqa: E731
        expect(alpha(0, 0) == 0 and alpha(64, 64) == 255, "the icon's rounded tile: clear corners, an opaque middle")
        for i, (handler, code, size, fullscreen) in enumerate(STEPS):
            prefs = game.prefs(f"tap @{handler}\nwait 0.2\n")
            expect(prefs.get("Resolution") == code, f"step {i} {handler}: code {prefs.get('Resolution')}, not {code}")
            got = wait_for(f"step {i} {handler}: {size} full screen {fullscreen}",
                           lambda: (m := measure(window))["size"] == size and m["fullscreen"] == fullscreen and m)
            shot = os.path.join(tmp, f"{i}.png")
            game.prefs(f"wait 0.2\nscreenshot {shot}\n")
            drawn = png_size(shot)
            print(f"step {i} {handler:18} code {code}: window {got['size'][0]} x {got['size'][1]} at {got['at']}, "
                  f"frame {got['frame']}, full screen {got['fullscreen']}; the game draws {drawn[0]} x {drawn[1]}")
            expect(drawn == size, f"step {i}: the game draws {drawn}, the window is {size}")
            if fullscreen:
                expect(got["at"] == (0, 0), f"step {i}: full screen at {got['at']}")
                expect(got["frame"] in (None, (0, 0, 0, 0)), f"step {i}: frame {got['frame']} in full screen")
            else:
                left, right, top, bottom = got["frame"]
                expect(top > 0, f"step {i}: a title bar is drawn ({got['frame']})")
                x, y = got["at"]
                expect(x - left >= 0 and y - top >= 0 and x + size[0] + right <= SCREEN[0]
                       and y + size[1] + bottom <= SCREEN[1], f"step {i}: the window is on the screen ({got})")
    finally:
        if game:
            game.close()
        wm.terminate()
        wm.wait(timeout=PATIENCE_S)
        shutil.rmtree(tmp, ignore_errors=True)


if __name__ == "__main__":
    main([test_window_sizes_and_full_screen_under_the_window_manager])
