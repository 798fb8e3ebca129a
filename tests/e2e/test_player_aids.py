"""The player's aids through the headless binary: a whole solo game played
with nothing but taps (the hint button, then the card it lifts, or the pass
button when it says so), the computer on fast; and the hint in the dump."""
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(__file__))
from quandel import Session, expect, main  # noqa: E402

SOLO_FAST = ["set isSolo int 1", "set LoadSolo int 1", "set ComputerFast int 1", "load gameScene", "idle"]
PASS, DRAW = 8, 7
MOST_TAPS = 4000


def shown(dump, name):
    return dump["objects"].get(name, {}).get("visible", False)


def play_by_hints(seed):
    """Plays a solo game to its end by taps; returns (final game, taps, kinds of hint seen)."""
    with Session(args=["--seed", str(seed)]) as s:
        s.send(*SOLO_FAST)
        taps, reasons = 0, set()
        while taps < MOST_TAPS:
            d = s.dump()
            game = d["game"]
            expect(not shown(d, "panel_quandel"), f"seed {seed}: a fault was called after {taps} taps")
            if game["winner"]:
                expect(shown(d, "panel_winner"), "the win panel is up")
                return game, taps, reasons
            expect(game["playerNo"] == 1, "idle leaves the computer's turn behind")
            s.send("tap @hint")
            hint = s.dump()["game"]["hint"]
            expect(hint is not None, f"seed {seed}: no hint on the person's turn")
            reasons.add(hint["reason"])
            if hint["reason"] == PASS:
                s.send("tap passPlayer1", "idle")
            else:
                s.send("tap img_hintCard", "idle")  # where the lifted card lies
            taps += 2
        raise AssertionError(f"seed {seed}: no end after {taps} taps")


def test_a_solo_game_played_to_its_end_with_hints_and_taps_only():
    # Seed 4: the person wins, and every kind of hint comes up on the way.
    game, taps, reasons = play_by_hints(4)
    print(f"seed 4: player {game['winner']} won after {taps} taps in {game['timeSpentIngame']} s of game time")
    expect(game["winner"] == 1, f"the hints led the person to the win ({game['winner']})")
    expect(reasons == set(range(1, 9)), f"each owed move, a free move, a draw and a pass: {sorted(reasons)}")


def test_the_dump_names_the_hint_and_a_move_takes_it_away():
    with Session(args=["--seed", "5"]) as s:
        s.send(*SOLO_FAST)
        expect(s.dump()["game"]["hint"] is None, "no hint before it is asked for")
        s.send("tap @hint")
        hint = s.dump()["game"]["hint"]
        expect(set(hint) == {"source", "destination", "reason"}, hint)
        expect(hint["source"] == "hand1" and hint["reason"] == DRAW, hint)
        s.send("tap hand1", "idle")
        expect(s.dump()["game"]["hint"] is None, "the draw took the hint away")


def person_and_computer_piles(game):
    return {name: [(c["value"], c["suit"], c["owner"]) for c in cards] for name, cards in game["piles"].items()}


def test_quit_and_resumed_while_paused_the_computer_goes_on_and_the_pause_is_not_counted():
    with tempfile.TemporaryDirectory(prefix="quandel-e2e-") as data:
        with Session(data_dir=data, args=["--seed", "3"]) as s:
            s.send("set isSolo int 1", "set LoadSolo int 1", "load gameScene", "idle", "wait 4",
                   "tap passPlayer1", "wait 1.5")
            before = s.dump()["game"]
            expect(before["playerNo"] == 2, "the computer is in the middle of its turn")
            s.send("tap @_showSideMenu", "wait 30")
            paused = s.dump()["game"]
            expect(person_and_computer_piles(paused) == person_and_computer_piles(before),
                   "the computer waits behind the menu")
            expect(paused["timeSpentIngame"] == before["timeSpentIngame"], "the clock stands still")
        # The program ends with the menu open; started again, the table comes
        # back at the point of the pause and the computer plays on.
        with Session(data_dir=data, args=["--seed", "3"]) as s:
            s.send("set ComputerFast int 1", "load gameScene", "frames 2")
            restored = s.dump()["game"]
            expect(restored["playerNo"] == 2, "the computer's turn comes back")
            expect(abs(restored["timeSpentIngame"] - before["timeSpentIngame"]) <= 1,
                   f"the clock comes back as it stood ({before['timeSpentIngame']} s, then "
                   f"{restored['timeSpentIngame']} s)")
            s.send("idle")
            after = s.dump()["game"]
            expect(after["playerNo"] == 1 and after["turnNo"] == before["turnNo"] + 1,
                   f"the computer finished its turn after the restart (turn {after['turnNo']})")


if __name__ == "__main__":
    main([test_a_solo_game_played_to_its_end_with_hints_and_taps_only,
          test_the_dump_names_the_hint_and_a_move_takes_it_away,
          test_quit_and_resumed_while_paused_the_computer_goes_on_and_the_pause_is_not_counted])
