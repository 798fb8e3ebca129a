"""The computer opponent in a solo game, driven through the headless binary:
the person passes, the computer plays its turn card by card with a pause
after each, nothing of the table can be touched meanwhile, and the turn
comes back. In a duel the computer never plays."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from quandel import Run, expect, main  # noqa: E402

SOLO = "set isSolo int 1\nset LoadSolo int 1\nload gameScene\nwait 1\n"
SAMPLE = 0.25  # seconds between two looks at the table


def sample_turn(seconds):
    return "".join(f"wait {SAMPLE}\ndump\nprefs\n" for _ in range(int(seconds / SAMPLE)))


def looks(r):
    """(game section, moves so far) of every sample after the pass."""
    return [(d["game"], p.get("FewestMovesTemp", 0)) for d, p in zip(r.dumps[1:], r.prefs[1:])]


def person_cards(game):
    return [c for name, cards in game["piles"].items() if name.endswith("1") for c in cards]


def test_the_computer_plays_card_by_card_and_hands_the_turn_back():
    r = Run().script(SOLO + "dump\nprefs\ntap passPlayer1\n" + sample_turn(12), args=["--seed", "5"])
    before, moves_before = r.dumps[0]["game"], r.prefs[0].get("FewestMovesTemp", 0)
    expect(before["playerNo"] == 1 and before["turnNo"] == 1, before["turnNo"])
    samples = looks(r)
    computer = [(g, m) for g, m in samples if g["playerNo"] == 2]
    expect(len(computer) >= 4, f"the computer's turn lasted {len(computer)} samples")
    after = [g for g, _ in samples if g["playerNo"] == 1]
    expect(after and after[-1]["turnNo"] == 3, "the turn came back to the person")

    # The pass flight counts one move; the computer then moves one card at a
    # time, at least a second apart, so no sample sees two new moves.
    moves = [m for _, m in computer]
    steps = [b - a for a, b in zip([moves_before + 1] + moves, moves)]
    expect(max(steps) <= 1, f"moves per {SAMPLE} s during the computer's turn: {steps}")
    computer_moves = moves[-1] - (moves_before + 1)
    expect(computer_moves >= 2, f"seed 5 gives the computer moves ({computer_moves})")
    expect(len(computer) * SAMPLE >= computer_moves * 1.0 - SAMPLE, "a pause of 1 s after each card")

    for g, _ in computer:
        for name, cards in g["piles"].items():
            touchable = [c for c in cards if c["interactable"]]
            expect(not touchable, f"turn {g['turnNo']}: {name} has touchable cards {touchable}")


def test_nothing_of_the_table_takes_a_press_while_the_computer_plays():
    r = Run().script(SOLO + "dump\nprefs\ntap passPlayer1\n" + sample_turn(3), args=["--seed", "5"])
    computer = [d for d in r.dumps[1:] if d["game"]["playerNo"] == 2]
    expect(computer, "the computer was on turn")
    for d in computer:
        expect(not d["objects"]["passPlayer1"]["interactable"], "the pass control is off")
    # A drag of the person's reserve card during the computer's turn moves nothing.
    r = Run().script(SOLO + "tap passPlayer1\nwait 0.3\ndump\ndrag reserve1 slotsExtra[0]\ndump\n", args=["--seed", "5"])
    before, after = r.dumps[0]["game"], r.dumps[1]["game"]
    expect(after["playerNo"] == 2, "still the computer's turn")
    expect(len(after["piles"]["reserve1"]) >= len(before["piles"]["reserve1"]), "the person's reserve card did not move")


def test_the_computer_never_loads_an_empty_pile_of_the_person():
    # Over several seeds, during the computer's turns: a person's pile that
    # was empty in one sample is still empty in the next.
    for seed in (1, 2, 3):
        r = Run().script(SOLO + "dump\nprefs\ntap passPlayer1\n" + sample_turn(8), args=["--seed", str(seed)])
        samples = [g for g, _ in looks(r)]
        for a, b in zip(samples, samples[1:]):
            if a["playerNo"] != 2 or b["playerNo"] != 2:
                continue
            for pile in ("reserve1", "waste1"):
                if not a["piles"][pile]:
                    expect(not b["piles"][pile], f"seed {seed}: a card came onto the empty {pile}")


def test_a_duel_is_never_played_by_the_computer():
    r = Run().script("set isSolo int 0\nset LoadSolo int 0\nload gameScene\nwait 1\ntap passPlayer1\nwait 5\ndump\nprefs\n",
                     args=["--seed", "5", "--verbose"])
    g = r.dumps[-1]["game"]
    expect(not g["isSolo"] and g["playerNo"] == 2, (g["isSolo"], g["playerNo"]))
    expect(r.prefs[-1].get("FewestMovesTemp") == 1, f"only the pass moved a card: {r.prefs[-1].get('FewestMovesTemp')}")
    expect("Try to fill in." not in r.log, "the computer's searches did not run")


def test_the_searches_write_their_lines_to_the_log():
    r = Run().script(SOLO + "tap passPlayer1\nwait 10\n", args=["--seed", "5", "--verbose"])
    for line in ("Try to fill in.", "False", "True"):
        expect(line in r.log, f"log line {line!r}")
    expect(any(l.startswith("Filled in: ") or l.endswith("reserve2") for l in r.log), "the slot search names its pile")


if __name__ == "__main__":
    main([test_the_computer_plays_card_by_card_and_hands_the_turn_back,
          test_nothing_of_the_table_takes_a_press_while_the_computer_plays,
          test_the_computer_never_loads_an_empty_pile_of_the_person,
          test_a_duel_is_never_played_by_the_computer,
          test_the_searches_write_their_lines_to_the_log])
