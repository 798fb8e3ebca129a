"""The headless driver: scene flow, dump shape, store commands and script errors."""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from quandel import BIN, Run, expect, main  # noqa: E402


def test_first_frames_go_from_splash_to_menu():
    r = Run().script("frames 2\ndump\n")
    d = r.dumps[-1]
    expect(d["scene"] == "menuScene", d["scene"])
    expect(isinstance(d["time"], float) and d["time"] > 0, d["time"])
    expect("objects" in d, d.keys())


def test_store_commands_and_prefs_types():
    r = Run().script("set a int 7\nset b float 0.5\nset c string two words\ndel missing\nprefs\ndel a\nprefs\n")
    p = r.prefs[0]
    expect(p["a"] == 7 and isinstance(p["a"], int), p)
    expect(p["b"] == 0.5, p)
    expect(p["c"] == "two words", p)
    expect("a" not in r.prefs[1], r.prefs[1])


def test_store_survives_a_restart():
    run = Run()
    run.script("set kept int 42\nquit\n")
    r = run.script("prefs\n")
    expect(r.prefs[0].get("kept") == 42, r.prefs[0])


def test_script_errors_name_the_line_and_exit_2():
    cases = [
        ("frames 1\nbogus\n", "error: line 2: unknown command 'bogus'"),
        ("tap nothing_here\n", "error: line 1: no target 'nothing_here'"),
        ("wait\n", "error: line 1: 'wait' takes 1 argument"),
        ("set k int x\n", "error: line 1: bad int 'x'"),
        ("load nowhere\n", "error: line 1: no scene 'nowhere'"),
        ("drag hand1 nowhere\n", "error: line 1: no pile"),
    ]
    for script, message in cases:
        r = Run().script(script, check=False)
        expect(r.rc == 2, f"{script!r}: rc {r.rc}")
        expect(any(line.startswith(message) for line in r.log), f"{script!r}: {r.log[-3:]}")


def test_numbers_out_of_range_are_refused_with_their_bounds():
    refused = [
        ("wait 1e200", "seconds '1e200' is out of range (0 to 3600)"),
        ("wait 3600.5", "out of range (0 to 3600)"),
        ("wait -1", "out of range (0 to 3600)"),
        ("wait inf", "bad seconds 'inf'"),
        ("wait nan", "bad seconds 'nan'"),
        ("frames 1e300", "frame count '1e300' is out of range (0 to 216000)"),
        ("frames 216001", "out of range (0 to 216000)"),
        ("frames 2.5", "frames needs a whole number"),
        ("set k float 1e39", "float '1e39' is out of range"),
        ("set k float -1e39", "float '-1e39' is out of range"),
        ("set k float inf", "bad float 'inf'"),
        ("press 1e300 0", "x '1e300' is out of range (-100000 to 100000)"),
        ("move 0 -1e6", "y '-1e6' is out of range"),
    ]
    for command, message in refused:
        r = Run().script("frames 1\n" + command + "\nprefs\n", check=False)
        expect(r.rc == 2 and r.prefs == [], f"{command!r}: rc {r.rc}, {r.prefs}")
        expect(r.log == ["error: line 2: " + message] if message.startswith(("seconds", "frame count '")) else
               len(r.log) == 1 and r.log[0].startswith("error: line 2: ") and message in r.log[0], f"{command!r}: {r.log}")
    r = Run().script("wait 0\nframes 0\nset k float 3.4e38\nset j float -3.4e38\npress 100000 -100000\nrelease\nprefs\n")
    expect(r.prefs[0]["k"] > 3e38 and r.prefs[0]["j"] < -3e38, r.prefs)


def test_a_folder_as_script_exits_2_with_one_line():
    run = Run()
    p = subprocess.run([BIN, "--headless", "--data-dir", run.data_dir, "--script", run.data_dir],
                       capture_output=True, text=True, timeout=60)
    expect(p.returncode == 2, p.returncode)
    expect(p.stderr.strip() == f"quandel: --script: '{run.data_dir}' is a folder, not a file", p.stderr)


def test_idle_waits_for_the_deal_and_for_the_computers_turn():
    r = Run(args=["--seed", "5"]).script("set isSolo int 1\nset LoadSolo int 1\nload gameScene\nidle\ndump\n"
                                         "tap passPlayer1\nidle\ndump\n")
    dealt, back = r.dumps
    piles = dealt["game"]["piles"]
    expect(len(piles["reserve1"]) == 13 and len(piles["hand1"]) == 35 and len(piles["hand2"]) == 35,
           {k: len(v) for k, v in piles.items()})
    expect(dealt["game"]["flying"] == [] and dealt["time"] >= 0.85, (dealt["time"], dealt["game"]["flying"]))
    g = back["game"]
    expect((g["playerNo"], g["turnNo"], g["flying"]) == (1, 3, []), (g["playerNo"], g["turnNo"], g["flying"], back["time"]))


def test_dump_places_each_card_and_the_canvas_where_press_finds_them():
    run = Run(args=["--seed", "5", "--window", "400x640"])
    r = run.script(
        "set isSolo int 0\nset LoadSolo int 0\nload gameScene\nidle\ndump\n")
    d = r.dumps[-1]
    expect(d["canvas"] == {"x": 20, "y": 0, "w": 360, "h": 640, "units": [720, 1280], "window": [400, 640]}, d["canvas"])
    for name, cards in d["game"]["piles"].items():
        for c in cards:
            expect(c["rect"]["w"] == 96 and c["rect"]["h"] == 134, (name, c["rect"]))
    top = d["game"]["piles"]["reserve1"][-1]
    x, y = top["rect"]["x"] + top["rect"]["w"] / 2, top["rect"]["y"] + top["rect"]["h"] / 2
    held = Run(run.data_dir, args=["--seed", "5"]).script(
        "set LoadSolo int 0\nload gameScene\nidle\n" + f"press {x} {y}\nframes 2\ndump\n").dumps[-1]["game"]["held"]
    expect(held and (held["value"], held["suit"], held["owner"]) == (top["value"], top["suit"], top["owner"]), (held, top))


def test_the_window_shape_chooses_the_layout_and_full_screen_on_a_wide_display_is_landscape():
    wide = Run(args=["--seed", "5", "--window", "1920x1080"]).script(
        "set isSolo int 0\nset LoadSolo int 0\nload gameScene\nidle\ndump\n").dumps[-1]
    expect(wide["layout"] == "landscape", wide["layout"])
    expect(wide["canvas"] == {"x": 0, "y": 0, "w": 1920, "h": 1080, "units": [1280, 720], "window": [1920, 1080]},
           wide["canvas"])
    scale = wide["canvas"]["w"] / wide["canvas"]["units"][0]
    widths = {c["rect"]["w"] * scale for cards in wide["game"]["piles"].values() for c in cards}
    expect(widths == {144}, widths)  # 80 pixels wide on the portrait layout letterboxed in the same window
    tall = Run(args=["--window", "720x1280"]).script("frames 3\ndump\n").dumps[-1]
    expect(tall["layout"] == "portrait" and tall["canvas"]["units"] == [720, 1280], (tall["layout"], tall["canvas"]))
    # The settings' full screen on a 1920 x 1080 display turns a portrait window landscape.
    full = Run(args=["--window", "576x1024"]).script(
        "frames 3\ntap @_showSettings\nwait 0.3\ntap @_changeFullScreen\nframes 3\ndump\n").dumps[-1]
    expect(full["layout"] == "landscape" and full["canvas"]["window"] == [1920, 1080], (full["layout"], full["canvas"]))


def test_command_line_errors_exit_2_with_one_line():
    for args in (["--bogus"], ["--lang", "de"], ["--seed", "x"], ["--window", "12"], ["--feed-url", "file:///x"]):
        p = subprocess.run([BIN] + args, capture_output=True, text=True)
        expect(p.returncode == 2, f"{args}: rc {p.returncode}")
        expect(len(p.stderr.strip().splitlines()) == 1, f"{args}: {p.stderr!r}")
        expect(args[0] in p.stderr, f"{args}: {p.stderr!r}")


def test_second_copy_on_the_same_data_dir_exits_1():
    run = Run()
    first = subprocess.Popen([BIN, "--headless", "--data-dir", run.data_dir, "--script", "-"],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        first.stdin.write("frames 1\ndump\n")
        first.stdin.flush()
        first.stdout.readline()  # the first copy is up and holds the lock
        second = subprocess.run([BIN, "--headless", "--data-dir", run.data_dir], capture_output=True, text=True)
        expect(second.returncode == 1, second.returncode)
        expect("already running" in second.stderr, second.stderr)
    finally:
        first.stdin.close()
        first.wait(timeout=30)


if __name__ == "__main__":
    main([test_first_frames_go_from_splash_to_menu, test_store_commands_and_prefs_types,
          test_store_survives_a_restart, test_script_errors_name_the_line_and_exit_2,
          test_numbers_out_of_range_are_refused_with_their_bounds, test_a_folder_as_script_exits_2_with_one_line,
          test_idle_waits_for_the_deal_and_for_the_computers_turn,
          test_dump_places_each_card_and_the_canvas_where_press_finds_them,
          test_the_window_shape_chooses_the_layout_and_full_screen_on_a_wide_display_is_landscape,
          test_command_line_errors_exit_2_with_one_line, test_second_copy_on_the_same_data_dir_exits_1])
