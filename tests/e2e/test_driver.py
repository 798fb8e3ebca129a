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
          test_command_line_errors_exit_2_with_one_line, test_second_copy_on_the_same_data_dir_exits_1])
