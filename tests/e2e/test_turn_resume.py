"""A resumed game gives the turn to the player who had it. Player 1 ends a
turn in each of the ways a turn ends (the hand card laid on the own waste, a
pass, a fault panel closed, the computer's turn begun); the game is then left
to the menu and chosen again, or killed half a second later and started
again: player 2 is on turn with the same turn number."""
import json
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(__file__))
from quandel import BIN, expect, main  # noqa: E402

POPUP = "wait 0.2"
MODE = {"duel": "_playDuel", "solo": "_playSolo"}

# How player 1's turn ends, by mode, seed and commands. Seed 3 deals an ace
# into extra slot 5 and a five of clubs on top of player 1's reserve that
# fits extra slot 4: laying it there leaves the ace behind, fault 2.
ENDINGS = {
    "hand card on the own waste": ("duel", 3, ["drag hand1 waste1"]),
    "pass": ("duel", 3, ["tap passPlayer1", "idle"]),
    "fault panel closed": ("duel", 3, ["drag reserve1 slotsExtra[4]", "tap quandelPlayer2", "idle",
                                       "tap btn_closeQuandel", "idle"]),
    # The turn change has started the computer, whose first card is still
    # in the air: only the turn change itself has saved player 2's turn.
    "computer's turn begun": ("solo", 3, ["drop hand1 waste1", "frames 7"]),
}


class Game:
    """The program on a data folder, fed one command at a time."""

    def __init__(self, data, seed):
        self._log = tempfile.TemporaryFile("w+")
        self.proc = subprocess.Popen([BIN, "--headless", "--offline", "--seed", str(seed), "--data-dir", data,
                                      "--script", "-"],
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self._log, text=True)
        self.run("frames 3")  # the splash screen hands over to the menu

    def run(self, *commands):
        for c in commands:
            self.proc.stdin.write(c + "\n")
        self.proc.stdin.flush()

    def dump(self):
        self.run("dump")
        line = self.proc.stdout.readline()
        if not line:
            self._log.seek(0)
            raise AssertionError("quandel stopped:\n" + self._log.read()[-3000:])
        return json.loads(line)

    def choose(self, mode):
        self.run("tap @_playButton", POPUP, f"tap @{MODE[mode]}", "frames 1")

    def leave_to_menu(self):
        self.run("tap @_showSideMenu", POPUP, "tap @_mainMenu", "frames 1", "tap btn_txt_yes", "frames 1", "wait 1",
                 "idle")

    def quit(self):
        self.run("quit")
        self.proc.stdin.close()
        self.proc.wait(timeout=60)
        self._log.close()

    def kill(self):
        self.proc.kill()  # SIGKILL
        self.proc.wait(timeout=60)
        self.proc.stdin.close()
        self._log.close()


def turn(d):
    return d["game"]["playerNo"], d["game"]["turnNo"]


def resumed_turn(ending, leave):
    """The turn at the moment the game was left, and the turn it resumed with."""
    mode, seed, commands = ENDINGS[ending]
    with tempfile.TemporaryDirectory(prefix="quandel-e2e-") as tmp:
        data = os.path.join(tmp, "data")
        game = Game(data, seed)
        try:
            game.choose(mode)
            game.run("wait 1")  # the deal
            game.run(*commands)
            at_quit = game.dump()
            expect(at_quit["scene"] == "gameScene", at_quit["scene"])
            if leave == "menu":
                game.leave_to_menu()
                expect(game.dump()["scene"] == "menuScene", "back in the menu")
            else:
                time.sleep(0.5)
                game.kill()
                game = Game(data, seed)
            game.choose(mode)
            again = game.dump()
            expect(again["scene"] == "gameScene", again["scene"])
            return turn(at_quit), turn(again)
        finally:
            if game.proc.poll() is None:
                game.quit()


def make_case(ending, leave):
    def case():
        at_quit, again = resumed_turn(ending, leave)
        expect(at_quit == (2, 2), f"{ending}: player {at_quit[0]} on turn {at_quit[1]} at the quit, not player 2 on turn 2")
        expect(again == at_quit, f"{ending}, {leave}: resumed with player {again[0]} on turn {again[1]}, "
                                 f"left with player {at_quit[0]} on turn {at_quit[1]}")
    case.__name__ = "test_" + leave + "_after_" + ending.replace(" ", "_").replace("'", "")
    return case


if __name__ == "__main__":
    main([make_case(ending, leave) for ending in ENDINGS for leave in ("menu", "kill")])
