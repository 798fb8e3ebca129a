"""A data folder the game cannot write, and a disk that fills up.

A folder that cannot be written (a read-only mount, a path naming a file) does
not stop the game: it plays on with what it could read there, says once on
stderr why nothing will be kept, and the menu shows the same in the player's
language. A full disk is not damage: the saved game and the statistics stay in
the file, and once space returns the next start resumes that game.

Where the tests may mount (root, here), the folders are real: a small tmpfs
filled to the last byte and a read-only bind mount, each inside a mount
namespace of its own (`unshare -m`) that ends with the scenario. Elsewhere the
full disk is a file size limit of one byte, under which every write that
grows a file fails as it would on a full disk, and only the read-only case
that needs no mount runs.
"""
import json
import os
import resource
import signal
import subprocess
import sys
import tempfile

from quandel import BIN, Result, Run, expect, main

NOTICE = "txt_storeNotice"


def notice(dump):
    objects = dump["objects"]
    return objects[NOTICE]["visible"], objects[NOTICE + "/txt_notice"].get("text", "")


def stderr_lines_with(result, text):
    return [line for line in result.log if text in line]


PLAY_SOLO = """
load menuScene
tap @_playButton
wait 0.3
tap @_playSolo
wait 1
"""


def cards_by_pile(dump):
    """Each pile's cards as (owner, suit, value); a restore turns hand cards face down."""
    return {name: [(c["owner"], c["suit"], c["value"]) for c in cards]
            for name, cards in dump["game"]["piles"].items()}


def save_a_game(data_dir):
    """A seeded solo game with one move made, and statistics of earlier games."""
    r = Run(data_dir).script("""
set PlayedGames int 7
set WonGames int 3
set TimePlayed int 4000
set ShortestWinTime int 300
""" + PLAY_SOLO + """
drag reserve1 slotsExtra[1]
idle
dump
""", args=["--seed", "5"])
    return cards_by_pile(r.dumps[-1])


STATISTICS = {"PlayedGames": 7, "WonGames": 3, "TimePlayed": 4000, "ShortestWinTime": 300}


def expect_resumed(game, prefs, saved, when):
    expect(game["scene"] == "gameScene", f"{when}: {game['scene']}")
    expect(cards_by_pile(game) == saved, f"{when}: the game saved before is not the one resumed")
    for key, value in STATISTICS.items():
        expect(prefs.get(key) == value, f"{when}: {key} is {prefs.get(key)}, not {value}")


def no_copy_set_aside(data_dir):
    aside = [f for f in os.listdir(data_dir) if ".damaged-" in f]
    expect(not aside, f"a healthy file was set aside: {aside}")


# The scenarios, run inside a mount namespace when the tests may mount.

def fill(folder):
    """Writes a file until the file system has no byte left."""
    fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT, 0o644)
    try:
        while os.write(fd, b"\0" * 4096) > 0:
            pass
    except OSError:
        pass
    finally:
        os.close(fd)


def one_byte_files():
    """In the game's process: no file may grow, as on a full disk."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (1, resource.RLIM_INFINITY))


def run_on_full_disk(data_dir, full_by_limit, script):
    cmd = [BIN, "--headless", "--offline", "--seed", "6", "--data-dir", data_dir, "--script", "-"]
    proc = subprocess.run(cmd, input=script, capture_output=True, text=True, timeout=300,
                          preexec_fn=one_byte_files if full_by_limit else None)
    return Result(proc)


def full_disk_scenario(folder, full_by_limit):
    data_dir = os.path.join(folder, "q")
    saved = save_a_game(data_dir)
    before = open(os.path.join(data_dir, "quandel.db"), "rb").read()
    if not full_by_limit:
        fill(folder)

    # On the full disk: the game starts, resumes, says why it cannot save,
    # and plays on; the file is neither moved nor changed.
    full = run_on_full_disk(data_dir, full_by_limit, """
load menuScene
wait 0.5
dump
""" + PLAY_SOLO + """
dump
prefs
set PlayedGames int 8
drag hand1 waste1
idle
load menuScene
wait 0.5
dump
""")
    expect(full.rc == 0, f"full disk: exit {full.rc}\n{full.stderr[-2000:]}")
    shown, text = notice(full.dumps[0])
    expect(shown and text.startswith("Cannot save for now: "), f"full disk, menu notice: {shown} {text!r}")
    expect_resumed(full.dumps[1], full.prefs[0], saved, "full disk")
    shown, _ = notice(full.dumps[-1])
    expect(shown, "full disk: the notice went away while nothing could be saved")
    expect(len(stderr_lines_with(full, "store: ")) == 1,
           f"full disk: the store's trouble is not said once: {stderr_lines_with(full, 'store: ')}")
    no_copy_set_aside(data_dir)
    expect(open(os.path.join(data_dir, "quandel.db"), "rb").read() == before, "full disk: the file changed")

    # Space again: the game saved before the disk filled, statistics intact.
    if not full_by_limit:
        os.remove(os.path.join(folder, "filler"))
    again = Run(data_dir).script(PLAY_SOLO + "dump\nprefs\n", args=["--seed", "7"])
    expect_resumed(again.dumps[-1], again.prefs[-1], saved, "space again")
    no_copy_set_aside(data_dir)


def read_only_scenario(folder):
    """A saved game on a folder that then becomes read-only."""
    saved = save_a_game(folder)
    subprocess.run(["mount", "--bind", folder, folder], check=True)
    subprocess.run(["mount", "-o", "remount,bind,ro", folder], check=True)
    r = Run(folder, args=["--lang", "fr"]).script("""
load menuScene
wait 0.5
dump
""" + PLAY_SOLO + "dump\nprefs\n")
    lines = stderr_lines_with(r, "nothing will be kept")
    expect(len(lines) == 1 and "Read-only file system" in lines[0], f"read-only: stderr {lines}")
    expect(not stderr_lines_with(r, "store: "), f"read-only: more lines than one: {stderr_lines_with(r, 'store: ')}")
    shown, text = notice(r.dumps[0])
    expect(shown and text.startswith("Rien ne sera conservé : Read-only file system."), f"read-only: {text!r}")
    expect_resumed(r.dumps[1], r.prefs[-1], saved, "read-only")


SCENARIOS = {"full-tmpfs": lambda d: full_disk_scenario(d, False), "read-only": read_only_scenario}


def in_own_mounts(scenario, tmpfs):
    """Runs a scenario in a mount namespace of its own; None when mounting is not allowed here."""
    with tempfile.TemporaryDirectory(prefix="quandel-e2e-") as folder:
        probe = subprocess.run(["unshare", "-m", "sh", "-c", f"mount -t tmpfs -o size=64k tmpfs {folder}"],
                               capture_output=True, text=True)
        if probe.returncode != 0:
            return None
        setup = f"mount -t tmpfs -o size={tmpfs} tmpfs {folder} && " if tmpfs else ""
        proc = subprocess.run(["unshare", "-m", "sh", "-c", setup + f'exec "{sys.executable}" "{__file__}" '
                               f'--scenario {scenario} {folder}'], capture_output=True, text=True, timeout=600)
        expect(proc.returncode == 0, f"{scenario}: {proc.stdout[-3000:]}{proc.stderr[-3000:]}")
        return True


def test_a_full_disk_keeps_the_saved_game_and_statistics_for_when_space_returns():
    if in_own_mounts("full-tmpfs", "512k") is None:
        with tempfile.TemporaryDirectory(prefix="quandel-e2e-") as folder:
            full_disk_scenario(folder, True)


def test_a_read_only_folder_plays_the_saved_game_in_memory_and_says_why_once():
    in_own_mounts("read-only", None)  # needs a mount; a path naming a file below needs none


def test_a_data_dir_naming_a_file_plays_in_memory_and_says_why_once():
    with tempfile.TemporaryDirectory(prefix="quandel-e2e-") as folder:
        not_a_folder = os.path.join(folder, "notes.txt")
        with open(not_a_folder, "w") as f:
            f.write("my notes\n")
        for lang, text, then in (("en", "Nothing will be kept: Not a directory.", PLAY_SOLO + "dump\n"),
                                 ("fr", "Rien ne sera conservé : Not a directory.", "")):
            r = Run(not_a_folder, args=["--lang", lang]).script("""
load menuScene
wait 0.5
dump
""" + then)
            lines = stderr_lines_with(r, "nothing will be kept")
            expect(len(lines) == 1 and "Not a directory" in lines[0], f"{lang}: stderr {lines}")
            expect("already running" not in r.stderr, f"{lang}: the false message is back")
            shown, shown_text = notice(r.dumps[0])
            expect(shown and shown_text.startswith(text), f"{lang}: notice {shown_text!r}")
            expect(not then or r.dumps[-1]["scene"] == "gameScene", f"{lang}: the game does not play")
        expect(open(not_a_folder).read() == "my notes\n", "the file named as data folder changed")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "--scenario":
        SCENARIOS[sys.argv[2]](sys.argv[3])
        sys.exit(0)
    main([test_a_full_disk_keeps_the_saved_game_and_statistics_for_when_space_returns,
          test_a_read_only_folder_plays_the_saved_game_in_memory_and_says_why_once,
          test_a_data_dir_naming_a_file_plays_in_memory_and_says_why_once])
