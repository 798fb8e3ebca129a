"""The game played with the keyboard alone: the menu, the table and the fault
panel, through the driver's `key` command and the dump's `focus`.

The games start from the position of test_calls: player 1's hand card (the
5 of diamonds) laid on player 2's waste while the reserve's 9 of clubs could
go up is fault 1. A solo game finds it at once; in a duel player 2 calls it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from quandel import Run, Session, expect, main  # noqa: E402
from test_calls import DIAMOND, REASON_1, record, shown, text, top  # noqa: E402

MOST_TABS = 60  # more than there are targets on any screen


def focus_name(dump):
    return dump["focus"]["name"] if dump["focus"] else None


def tab_to(game, name):
    """Tab until the focus ring is on `name`; every step a key press."""
    seen = []
    for _ in range(MOST_TABS):
        d = game.dump()
        if focus_name(d) == name:
            return d
        seen.append(focus_name(d))
        game.send("key Tab")
    raise AssertionError(f"Tab never reached {name}: {seen[:40]}")


def press_on(game, name, settle="wait 0.5"):
    tab_to(game, name)
    game.send("key Enter", settle)
    return game.dump()


def open_the_table(game, mode_button):
    game.send("load menuScene", "frames 3")
    menu = game.dump()
    expect(menu["focus"] is None, "no ring before a key is pressed")
    press_on(game, "btn_play")
    table = press_on(game, mode_button, "wait 1")
    expect(table["scene"] == "gameScene", table["scene"])
    return table


def lay_hand_card_on_opponents_waste(game):
    taken = press_on(game, "hand1", "frames 2")
    expect(taken["game"]["piles"]["hand1"][-1]["up"], "the hand card shows its face once taken up")
    expect(taken["game"]["held"] is None, "a key holds no card under a pointer")
    return press_on(game, "waste2", "wait 0.3")


def test_a_solo_game_is_played_to_a_fault_with_the_keyboard_only():
    with Session(args=["--seed", "5"]) as game:
        game.send(record(1, True, 20).strip())
        table = open_the_table(game, "btn_solo")
        expect(table["game"]["isSolo"] and table["game"]["playerNo"] == 1, table["game"])
        expect(focus_name(table) == "hand1", f"the ring came along, onto the player's hand: {table['focus']}")

        fault = lay_hand_card_on_opponents_waste(game)
        expect(shown(fault, "panel_quandel"), "the fault is found at the drop")
        expect(text(fault, "panel_quandel/txt_reason") == REASON_1["en"], text(fault, "panel_quandel/txt_reason"))
        expect(top(fault, "hand1") == (4, DIAMOND, 1), "the move was taken back")
        expect(focus_name(fault) == "btn_closeQuandel", f"the focus went to the panel: {fault['focus']}")

        game.send("key Enter", "wait 0.3")
        closed = game.dump()
        expect(not shown(closed, "panel_quandel"), "Enter closed the panel")
        expect(closed["game"]["playerNo"] == 2, "the turn passed to the computer")
        expect(top(closed, "waste1") == (4, DIAMOND, 1), "the offender's hand card went onto its waste")


def test_a_duel_is_played_to_a_call_with_the_keyboard_only():
    with Session(args=["--seed", "5"]) as game:
        game.send(record(0, False, 20).strip())
        table = open_the_table(game, "btn_duel")
        expect(not table["game"]["isSolo"], table["game"])

        moved = lay_hand_card_on_opponents_waste(game)
        expect(top(moved, "waste2") == (4, DIAMOND, 1), "the card lies on player 2's waste")
        expect(not shown(moved, "panel_quandel"), "a duel checks only on a call")

        game.send("key Q", "wait 0.3")
        called = game.dump()
        expect(shown(called, "panel_quandel"), "Q called the move for player 2")
        expect(text(called, "panel_quandel/txt_reason") == REASON_1["en"], text(called, "panel_quandel/txt_reason"))
        expect(top(called, "waste2") == (5, DIAMOND, 1), "the move is taken back")

        game.send("key Escape", "wait 0.3")
        closed = game.dump()
        expect(not shown(closed, "panel_quandel"), "Escape closed the panel")
        expect(closed["game"]["playerNo"] == 2, closed["game"]["playerNo"])

        game.send("key P", "wait 0.5")
        passed = game.dump()
        expect(passed["game"]["playerNo"] == 1, "P passed player 2's turn")


def test_unknown_keys_are_refused_by_the_driver():
    r = Run().script("key Alt+F4\n", timeout=60, check=False)
    expect(r.rc == 2, r.rc)
    expect("error: line 1: no key 'Alt+F4'" in r.stderr, r.stderr)


if __name__ == "__main__":
    main([test_a_solo_game_is_played_to_a_fault_with_the_keyboard_only,
          test_a_duel_is_played_to_a_call_with_the_keyboard_only,
          test_unknown_keys_are_refused_by_the_driver])
