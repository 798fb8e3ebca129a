"""Scene flow with saved games: quitting keeps the game of the mode, the
other mode's slot is independent, and a restart clears only the flag of the
mode on the table. Driven interactively, so a test can wait for the
computer's turn to end before it quits."""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from quandel import BIN, expect, main  # noqa: E402

POPUP = "wait 0.2"


class Session:
    """One running game on a data folder, fed a command at a time."""

    def __init__(self):
        self._tmp = tempfile.TemporaryDirectory(prefix="quandel-e2e-")
        self._log = open(os.path.join(self._tmp.name, "stderr.txt"), "w+")
        self.proc = subprocess.Popen([BIN, "--headless", "--offline", "--seed", "11", "--data-dir",
                                      os.path.join(self._tmp.name, "data"), "--script", "-"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log, text=True)

    def run(self, *commands):
        for c in commands:
            self.proc.stdin.write(c + "\n")
        self.proc.stdin.flush()

    def _line(self):
        self.proc.stdin.flush()
        line = self.proc.stdout.readline()
        if not line:
            self._log.seek(0)
            raise AssertionError("quandel stopped:\n" + self._log.read()[-3000:])
        return json.loads(line)

    def dump(self):
        self.run("dump")
        return self._line()

    def prefs(self):
        self.run("prefs")
        return self._line()

    def close(self):
        self.run("quit")
        self.proc.stdin.close()
        self.proc.wait(timeout=60)
        self._log.close()
        self._tmp.cleanup()

    # Steps of the game, as a player takes them.
    def play(self, mode):
        self.run("tap @_playButton", POPUP, f"tap @{mode}", "frames 1", "wait 1", "idle")
        d = self.dump()
        expect(d["scene"] == "gameScene", d["scene"])
        return d

    def pass_turn(self):
        """Player 1 passes: the hand card flies to the waste and the game is saved."""
        self.run("tap passPlayer1", "idle")

    def wait_for_player_one(self, seconds=120):
        for _ in range(seconds):
            d = self.dump()
            if d["game"]["playerNo"] == 1 and not d["game"]["flying"]:
                return d
            self.run("wait 1")
        raise AssertionError("the computer's turn did not end")

    def confirm(self, item):
        self.run("tap @_showSideMenu", POPUP, f"tap @{item}", "frames 1", "tap btn_txt_yes", "frames 1",
                 "wait 1", "idle")
        return self.dump()


def board(d):
    """What a player sees of the table: every pile's cards and whose turn it is."""
    g = d["game"]
    piles = {name: [(c["value"], c["suit"], c["owner"], c["up"]) for c in cards] for name, cards in g["piles"].items()}
    return piles, g["playerNo"], g["turnNo"], g["isSolo"]


def session_test(fn):
    def run():
        s = Session()
        try:
            s.run("frames 3")
            fn(s)
        finally:
            s.close()
    run.__name__ = fn.__name__
    return run


@session_test
def test_quit_then_play_solo_brings_the_same_solo_game_back(s):
    s.play("_playSolo")
    s.pass_turn()
    saved = s.wait_for_player_one()
    expect(s.prefs().get("hasSaveNew1") == 1, "a solo move saves the game")
    menu = s.confirm("_mainMenu")
    expect(menu["scene"] == "menuScene", menu["scene"])
    again = s.play("_playSolo")
    expect(board(again) == board(saved), "the same solo game comes back")


@session_test
def test_quit_then_play_duel_deals_a_new_duel_and_the_solo_game_stays(s):
    s.play("_playSolo")
    s.pass_turn()
    saved_solo = s.wait_for_player_one()
    s.confirm("_mainMenu")
    duel = s.play("_playDuel")
    expect(duel["game"]["isSolo"] is False, "a duel")
    expect(board(duel)[0] != board(saved_solo)[0], "the duel is a new deal, not the solo game")
    expect(s.prefs().get("hasSaveNew1") == 1, "the solo save is untouched by the duel")
    s.confirm("_mainMenu")
    again = s.play("_playSolo")
    expect(board(again) == board(saved_solo), "the solo game is still there after the duel")


@session_test
def test_restart_in_a_duel_clears_only_the_duel_flag_and_deals_a_new_duel(s):
    s.play("_playSolo")
    s.pass_turn()
    s.wait_for_player_one()
    s.confirm("_mainMenu")
    s.play("_playDuel")
    s.pass_turn()
    before = s.dump()
    p = s.prefs()
    expect((p.get("hasSaveNew0"), p.get("hasSaveNew1")) == (1, 1), p)
    restarted = s.confirm("_replayTheGame")
    p = s.prefs()
    expect((p.get("hasSaveNew0"), p.get("hasSaveNew1")) == (0, 1), f"only the duel flag is cleared: {p}")
    expect(restarted["scene"] == "gameScene" and restarted["game"]["isSolo"] is False, "still a duel")
    expect(board(restarted)[0] != board(before)[0], "a new duel is dealt")
    expect(restarted["game"]["turnNo"] == 1, restarted["game"]["turnNo"])


if __name__ == "__main__":
    main([test_quit_then_play_solo_brings_the_same_solo_game_back,
          test_quit_then_play_duel_deals_a_new_duel_and_the_solo_game_stays,
          test_restart_in_a_duel_clears_only_the_duel_flag_and_deals_a_new_duel])
