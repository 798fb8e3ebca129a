"""The saved game across runs of the program: each mode resumes its own game,
a card still in the air when the program stops is kept, a damaged record is
replaced by a new game of its mode, and the game clock goes on."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from quandel import Run, expect, main  # noqa: E402

DUEL = "set isSolo int 0\nset LoadSolo int 0\n"
SOLO = "set isSolo int 1\nset LoadSolo int 1\n"
HAND2 = "255 490"  # the middle of player 2's hand, in canvas units


def total_cards(game):
    return sum(len(cards) for cards in game["piles"].values())


def expect_same_piles(saved, restored):
    """Card by card; a restore turns hand cards face down and all others up."""
    for name, cards in saved["piles"].items():
        back = restored["piles"][name]
        expect(len(cards) == len(back), f"{name}: {len(cards)} cards saved, {len(back)} restored")
        for i, (a, b) in enumerate(zip(cards, back)):
            for field in ("value", "suit", "owner"):
                expect(a[field] == b[field], f"{name}[{i}].{field}: {a[field]} saved, {b[field]} restored")
            expect(b["up"] == (not name.startswith("hand")), f"{name}[{i}] face {'up' if b['up'] else 'down'}")


def test_each_mode_resumes_its_own_game_after_a_restart():
    run = Run(args=["--seed", "21", "--verbose"])
    first = run.script(DUEL + "load gameScene\nwait 1\ntap passPlayer1\nidle\ndump\n" +
                       SOLO + "load gameScene\nwait 1\ntap passPlayer1\nidle\nwait 60\nidle\ndump\nquit\n")
    duel, solo = first.dumps[-2]["game"], first.dumps[-1]["game"]
    expect(not duel["isSolo"] and solo["isSolo"], "modes")
    expect(solo["playerNo"] == 1 and solo["turnNo"] >= 3, f"the computer played its turn: {solo['turnNo']}")

    again = run.script(DUEL + "load gameScene\nframes 1\ndump\n" + SOLO + "load gameScene\nframes 1\ndump\nquit\n")
    expect(again.log.count("Load 0") == 1 and again.log.count("Load 1") == 1, again.log[-5:])
    for saved, restored in ((duel, again.dumps[-2]["game"]), (solo, again.dumps[-1]["game"])):
        expect_same_piles(saved, restored)
        expect(total_cards(restored) == 104, total_cards(restored))
        for field in ("isSolo", "playerNo", "turnNo"):
            expect(saved[field] == restored[field], f"{field}: {saved[field]} saved, {restored[field]} restored")


def test_card_in_the_air_when_the_program_stops_is_kept():
    # Player 1 passes (the turn change saves); player 2 picks up the top hand
    # card and lets go, so it flies back while the pass card lands and saves.
    # The program then quits before the flying card lands.
    run = Run(args=["--seed", "4", "--verbose"])
    first = run.script(DUEL + f"load gameScene\nwait 1\ntap passPlayer1\npress {HAND2}\nrelease\nframes 5\ndump\nquit\n")
    game = first.dumps[-1]["game"]
    expect(len(game["flying"]) == 1 and game["flying"][0]["target"] == "hand2", game["flying"])
    expect(first.log.count("Save") == 2, "the turn change and the pass card's landing saved, not the card in the air")

    again = run.script("load gameScene\nframes 1\ndump\nquit\n")
    restored = again.dumps[-1]["game"]
    expect(total_cards(restored) == 104, f"{total_cards(restored)} cards")
    expect(len(restored["piles"]["hand2"]) == 35, len(restored["piles"]["hand2"]))


def test_damaged_record_is_named_and_a_new_game_of_its_mode_is_dealt():
    run = Run(args=["--seed", "8"])
    run.script(SOLO + "load gameScene\nwait 1\ntap passPlayer1\nidle\nload menuScene\nframes 1\n"
               "set R1cardValue51 int 77\nquit\n")
    again = run.script(SOLO + "load gameScene\nwait 1\ndump\nprefs\nquit\n")
    damaged = [line for line in again.log if "is damaged" in line]
    expect(damaged == ["Save slot 1 is damaged (R1cardValue51: 77 is not a card value); a new game is dealt"], damaged)
    game = again.dumps[-1]["game"]
    expect(game["isSolo"] and len(game["piles"]["reserve1"]) == 13, "a new solo deal")
    expect(again.prefs[-1]["hasSaveNew1"] == 0, again.prefs[-1]["hasSaveNew1"])


def test_game_clock_goes_on_from_the_saved_seconds():
    run = Run()
    first = run.script(DUEL + "load gameScene\nwait 10\ntap passPlayer1\nidle\ndump\nquit\n")
    saved = first.dumps[-1]["game"]["timeSpentIngame"]
    expect(saved >= 10, saved)
    again = run.script("set LoadSolo int 0\nload gameScene\nwait 5.5\ndump\nquit\n")
    restored = again.dumps[-1]["game"]["timeSpentIngame"]
    expect(restored == saved + 5, f"{saved} s saved, {restored} s after 5.5 s more")


if __name__ == "__main__":
    main([test_each_mode_resumes_its_own_game_after_a_restart, test_card_in_the_air_when_the_program_stops_is_kept,
          test_damaged_record_is_named_and_a_new_game_of_its_mode_is_dealt, test_game_clock_goes_on_from_the_saved_seconds])
