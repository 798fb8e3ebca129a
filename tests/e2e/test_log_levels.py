"""The log: the developer's trace only with --verbose, warnings always, every line short."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from quandel import Run, expect, main  # noqa: E402

PLAY = ("frames 3\ntap @_playButton\nframes 30\ntap @_playDuel\nframes 1\nwait 1\nidle\n"
        "tap passPlayer1\nidle\ndrag hand2 waste2\nload menuScene\nframes 1\n")
TRACE = ["Play button.", "Play duel.", "Getting the card on touch.", "Save", "Still saved"]


def test_the_trace_is_written_only_with_verbose():
    quiet = Run(args=["--seed", "3"]).script(PLAY)
    expect(quiet.log == [], quiet.log[:5])
    verbose = Run(args=["--seed", "3", "--verbose"]).script(PLAY)
    for line in TRACE:
        expect(line in verbose.log, f"{line!r} in {verbose.log[:8]}")
    expect(verbose.log.count("Getting the card on touch.") >= 6, "one line per frame of the drag")


def test_warnings_are_always_written_and_cut_to_a_few_hundred_characters():
    run = Run(args=["--seed", "3"])
    run.script(PLAY + "set lastPos0 string " + "x" * 100000 + "\n")
    again = run.script("set isSolo int 0\nset LoadSolo int 0\nload gameScene\nframes 3\n")
    expect(len(again.log) == 1 and again.log[0].startswith("The saved last position 'xxx"), [l[:80] for l in again.log])
    expect(len(again.log[0]) <= 300 and again.log[0].endswith("(100058 characters, cut)"), again.log[0][-60:])


if __name__ == "__main__":
    main([test_the_trace_is_written_only_with_verbose,
          test_warnings_are_always_written_and_cut_to_a_few_hundred_characters])
